#include "apps/client/BoxPlayer.h"

#include <string>

#include "apps/client/ConsoleWriter.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/gui/SystemMessageBox.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "game/gui/MessageBoxManger.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace CorvaClient
{

BoxPlayer::State& BoxPlayer::Current()
{
    static State state;
    return state;
}

void BoxPlayer::Install()
{
    CorvaGame::MessageBoxManger::SetShownListener(&BoxPlayer::OnShown);
}

void BoxPlayer::OnShown(const std::string& box, const std::string& text)
{
    // The box's text may be the server's.
    ConsoleWriter::Out("box: " + text + " (frame " + std::to_string(Platform::Engine::Time::FrameCount()) +
                       ")");
    Current().pending.push_back(Pending{box, Platform::Engine::Time::GameTime() + PauseSeconds});
}

void BoxPlayer::WatchSystemBox()
{
    State& state = Current();
    const CorvaFramework::BaseSystemMessageBox* owner =
        CorvaFramework::BaseSystemMessageBox::Exists() ? &CorvaFramework::BaseSystemMessageBox::Instance()
                                                      : nullptr;
    const CorvaFramework::SystemMessageBox* box = owner != nullptr ? owner->Box() : nullptr;
    if (box == nullptr || !owner->IsOpen())
    {
        state.systemText.clear();
        return;
    }
    if (box->Content() != state.systemText)
    {
        state.systemText = box->Content();
        OnShown(SystemBox, state.systemText);
    }
}

void BoxPlayer::Press(const std::string& box)
{
    if (box != SystemBox)
    {
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        if (lua != nullptr)
        {
            lua->CallFunction(box + ".OnSureClick");
        }
        return;
    }
    if (!CorvaFramework::BaseSystemMessageBox::Exists())
    {
        return;
    }
    const CorvaFramework::BaseSystemMessageBox& owner = CorvaFramework::BaseSystemMessageBox::Instance();
    const CorvaFramework::SystemMessageBox* shown = owner.Box();
    Platform::Engine::SceneObject* ui = shown != nullptr && owner.IsOpen() ? shown->UI() : nullptr;
    Platform::Engine::SceneObject* ok = ui != nullptr ? ui->FindChild("Back/OK") : nullptr;
    if (auto* button = ok != nullptr ? ok->GetComponent<Platform::Engine::Button>() : nullptr)
    {
        // The submit a player's enter key gives the selected button.
        Platform::Engine::BaseEventData submit;
        button->OnSubmit(submit);
    }
    // The answer may show the box again at once, even with the same text: that is a new box to read.
    Current().systemText.clear();
}

void BoxPlayer::Update()
{
    WatchSystemBox();
    std::vector<Pending>& pending = Current().pending;
    const double now = Platform::Engine::Time::GameTime();
    for (std::size_t i = 0; i < pending.size();)
    {
        if (pending[i].due > now)
        {
            ++i;
            continue;
        }
        const std::string box = pending[i].box;
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        ConsoleWriter::Out("box answered: " + box + " (frame " +
                           std::to_string(Platform::Engine::Time::FrameCount()) + ")");
        // The press may show the next box, which joins the list behind the index.
        Press(box);
    }
}

} // namespace CorvaClient
