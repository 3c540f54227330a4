/*
 * Connects the message box and bubble managers to the rest of the client. Registration gives the
 * factory both classes and points the global notice hook at ShowPopDlg, which turns the text
 * fields of a notice into enum values and passes them to the message box manager.
 */
#include "game/gui/MessageBoxServices.h"

#include "game/app/GlobalImpl.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/gui/MessageBoxManger.h"
#include "game/gui/MessageBubbleManager.h"

namespace CorvaGame
{

MessageBoxManger* Managers::MessageBox()
{
    // The client is tested before its manager slot is read, so callers get null when there is no
    // client and must check for it.
    return Client::Exists() ? Get<MessageBoxManger>(ManagerType::MessageBoxManger) : nullptr;
}

MessageBubbleManager* Managers::MessageBubble()
{
    return Client::Exists() ? Get<MessageBubbleManager>(ManagerType::MessageBubbleManager) : nullptr;
}

namespace
{

MessageBoxStyle StyleNamed(const std::string& name)
{
    // The search runs from 0 through ForceSure, so it relies on the styles being numbered without
    // gaps and on ForceSure being the last. An unknown name falls back to Basic.
    for (int32_t value = 0; value <= static_cast<int32_t>(MessageBoxStyle::ForceSure); ++value)
    {
        if (name == MessageBoxStyleName(static_cast<MessageBoxStyle>(value)))
        {
            return static_cast<MessageBoxStyle>(value);
        }
    }
    return MessageBoxStyle::Basic;
}

MessageBoxTimeDownPosition PositionNamed(const std::string& name)
{
    if (name == "CancleBtn")
    {
        return MessageBoxTimeDownPosition::CancleBtn;
    }
    return name == "SureBtn" ? MessageBoxTimeDownPosition::SureBtn : MessageBoxTimeDownPosition::TopLeft;
}

void ShowPopDlg(const PopDlgMessageBox& box)
{
    MessageBoxManger* boxes = Managers::MessageBox();
    if (boxes == nullptr)
    {
        return;
    }
    // Only the exact text "NeedSure" selects that type; an empty or unknown text gives
    // DonotNeedSure.
    const MessageBoxType type =
        box.boxType == "NeedSure" ? MessageBoxType::NeedSure : MessageBoxType::DonotNeedSure;
    boxes->SendMessageBox(type, box.key, box.text, box.script, box.sureFunction, box.cancelFunction,
                          StyleNamed(box.style), box.sureText, box.cancelText, box.title, box.width,
                          box.height, box.color, box.countdown, "", PositionNamed(box.countdownPosition));
}

} // namespace

void RegisterMessageBoxServices()
{
    ManagerFactory::Register<MessageBoxManger>("CorvaGame.MessageBoxManger");
    ManagerFactory::Register<MessageBubbleManager>("CorvaGame.MessageBubbleManager");
    // ShowPopDlg looks the manager up on each call, so the hook can be set before the manager
    // exists; a notice raised until then is dropped.
    GlobalNoticeHooks::Current().SendMessageBox = &ShowPopDlg;
}

} // namespace CorvaGame
