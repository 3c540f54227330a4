/*
 * Runs one list of texts at a time through the script window. CreateMessageListBox fills the list
 * and takes the first step, and after that the "next" and "previous" notifications move
 * m_CurrentStep. Show copies the text at that step into m_CurrentInfo and sends it to the script,
 * loading the script first if needed. A non-empty m_PopList means a run is active and
 * m_CurrentStep is a valid index; Close ends the run by resetting both.
 */
#include "game/gui/MessageBoxPopListManager.h"

#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/gui/MessageBoxManger.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::Modules;
using Boxed = Platform::Runtime::Boxed;

MessageBoxPopListManager::MessageBoxPopListManager()
    : m_Alive(std::make_shared<MessageBoxPopListManager*>(this))
{
}

MessageBoxPopListManager::~MessageBoxPopListManager()
{
    // OnRelease normally unregisters first; m_Registered then turns this call into a no-op.
    RegisterHandlers(false);
}

Platform::Routine MessageBoxPopListManager::OnStart()
{
    RegisterHandlers(true);
    co_return;
}

void MessageBoxPopListManager::OnRelease()
{
    RegisterHandlers(false);
}

void MessageBoxPopListManager::RegisterHandlers(bool add)
{
    CorvaFramework::MessageModule* bus = Modules::Message();
    // A repeated call with the same value changes nothing. With no bus m_Registered keeps its
    // value, so a later call can still do the work.
    if (bus == nullptr || add == m_Registered)
    {
        return;
    }
    const CorvaFramework::OnMessage next(this, &MessageBoxPopListManager::OnMessageListBoxNext);
    const CorvaFramework::OnMessage pre(this, &MessageBoxPopListManager::OnMessageListBoxPre);
    if (add)
    {
        bus->Register(NOTIFY::MessageListBoxNext, next);
        bus->Register(NOTIFY::MessageListBoxPre, pre);
    }
    else
    {
        bus->UnRegister(NOTIFY::MessageListBoxNext, next);
        bus->UnRegister(NOTIFY::MessageListBoxPre, pre);
    }
    m_Registered = add;
}

void MessageBoxPopListManager::CreateMessageListBox(const std::vector<std::string>& list)
{
    if (list.empty())
    {
        return;
    }
    // Step -1 lets MoveNextStep do the first display: it advances to 0, and a list of one text is
    // not yet taken for finished, since 1 is not -1 + 1.
    m_CurrentStep = -1;
    m_CurrentInfo.clear();
    m_PopList = list;
    m_CurrentInfo = m_PopList.front();
    MoveNextStep(m_CurrentInfo);
}

bool MessageBoxPopListManager::LastOnScreen() const
{
    // Without a run nothing is on screen, so there is nothing to close: the message-box manager answers
    // the same "next" notification for its own list boxes in "MessageBoxListUI", and an idle run must not
    // send that window its close ("0").
    return !m_PopList.empty() && static_cast<int32_t>(m_PopList.size()) == m_CurrentStep + 1;
}

void MessageBoxPopListManager::MoveNextStep(const std::string& text)
{
    if (text != m_CurrentInfo || m_PopList.empty())
    {
        return;
    }
    if (LastOnScreen())
    {
        Close();
        return;
    }
    // LastOnScreen has already handled the last text, so this goes from 0 to 1 to 2 in a list of
    // three.
    m_CurrentStep = std::clamp(m_CurrentStep + 1, 0, static_cast<int32_t>(m_PopList.size()) - 1);
    Show();
}

void MessageBoxPopListManager::MovePreStep(const std::string& text)
{
    if (text != m_CurrentInfo || m_PopList.empty())
    {
        return;
    }
    // On the first text the step stays at 0: with three texts, clamp(-1, 0, 2) gives 0 and the
    // same text is sent again.
    m_CurrentStep = std::clamp(m_CurrentStep - 1, 0, static_cast<int32_t>(m_PopList.size()) - 1);
    Show();
}

void MessageBoxPopListManager::Repeat(const std::string& text)
{
    if (text == m_CurrentInfo && !m_PopList.empty())
    {
        Show();
    }
}

void MessageBoxPopListManager::Show()
{
    m_CurrentInfo = m_PopList[static_cast<size_t>(m_CurrentStep)];
    if (CorvaFramework::LuaFileManager::Instance().HasFile(MessageBoxManger::ListScript))
    {
        SendToScript(m_CurrentInfo);
        return;
    }
    CorvaFramework::LuaFileManager::Instance().Load(
        std::string(MessageBoxManger::ListScript) + ".lua",
        [alive = std::weak_ptr<MessageBoxPopListManager*>(m_Alive)](const std::string& script,
                                                                    const std::string& err)
        {
            // The load may finish after this manager is gone. m_Alive dies with it, so the lock
            // fails and the captured pointer is never followed.
            const auto self = alive.lock();
            CorvaFramework::LuaModule* lua = Modules::Script();
            if (!self || !err.empty() || lua == nullptr)
            {
                return;
            }
            lua->LoadScript(script);
            const CorvaFramework::LuaModule::Args args{Boxed(std::string(MessageBoxManger::MainParameter))};
            lua->CallFunction(script + ".Main", &args);
            // Main runs before the text is sent. The text is read now, not when loading began, so
            // a step taken in between shows the newer one.
            SendToScript((*self)->m_CurrentInfo);
        },
        CorvaFramework::PathType::UnKnown, true);
}

void MessageBoxPopListManager::Close()
{
    m_CurrentStep = -1;
    m_CurrentInfo.clear();
    m_PopList.clear();
    SendToScript("0");
}

void MessageBoxPopListManager::SendToScript(const std::string& text)
{
    if (CorvaFramework::LuaModule* lua = Modules::Script())
    {
        const CorvaFramework::LuaModule::Args args{Boxed(text)};
        lua->SendScriptMessageToScript(static_cast<int32_t>(GM::MessageListBox), MessageBoxManger::ListScript,
                                       &args);
    }
}

void MessageBoxPopListManager::OnMessageListBoxNext(const BaseMessage& message)
{
    // This test comes before the parameter check, so on the last text any "next" closes the
    // window, even one that carries no text.
    if (LastOnScreen())
    {
        Close();
        return;
    }
    if (message.Params().Count() > 0)
    {
        MoveNextStep(message.Get<std::string>(0));
    }
}

void MessageBoxPopListManager::OnMessageListBoxPre(const BaseMessage& message)
{
    if (message.Params().Count() > 0)
    {
        MovePreStep(message.Get<std::string>(0));
    }
}

} // namespace CorvaGame
