/*
 * Passes script calls on to the message box manager, the bubble manager or the framework message
 * bus. The target is looked up on each call and never kept, so one that is created or removed
 * later is noticed. Scripts get nothing back, so a call dropped for want of a target looks the
 * same as one that was delivered.
 */
#include "game/gui/GameGeneralScriptUtility.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "game/app/Managers.h"
#include "game/gui/MessageBubbleManager.h"

namespace CorvaGame
{

void GameGeneralScriptUtility::SendNotify(int32_t id, const std::vector<Boxed>& parameters)
{
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(id, parameters);
    }
}

void GameGeneralScriptUtility::MessageBox(MessageBoxType type, const std::string& messageKey,
                                          const std::string& message, const std::string& scriptName,
                                          const std::string& okFunc, const std::string& cancleFunc,
                                          MessageBoxStyle style, const std::string& okBtnTxt,
                                          const std::string& cancleBtnTxt, const std::string& titleTxt,
                                          int32_t w, int32_t h, const std::string& color, int32_t timeDown,
                                          const std::string& timeEndFunction,
                                          MessageBoxTimeDownPosition timeDownPosition)
{
    if (MessageBoxManger* boxes = Managers::MessageBox())
    {
        // Many neighbouring arguments are plain strings, so two swapped ones would still compile;
        // keep this order in step with SendMessageBox.
        boxes->SendMessageBox(type, messageKey, message, scriptName, okFunc, cancleFunc, style, okBtnTxt,
                              cancleBtnTxt, titleTxt, w, h, color, timeDown, timeEndFunction,
                              timeDownPosition);
    }
}

void GameGeneralScriptUtility::MessageListBox(const std::string& messageKey, const std::string& scriptName,
                                              const std::string& otherScriptName, const std::string& okFunc,
                                              const std::string& cancleFunc)
{
    if (MessageBoxManger* boxes = Managers::MessageBox())
    {
        boxes->SendListBox(messageKey, scriptName, otherScriptName, okFunc, cancleFunc);
    }
}

// Takes the message itself, while RemoveMessageBoxByMessageKey takes its key. Both are strings, so
// the compiler does not notice a mix-up.
void GameGeneralScriptUtility::MessageBoxRemove(const std::string& message)
{
    MessageBoxManger* boxes = Managers::MessageBox();
    if (boxes != nullptr && !message.empty())
    {
        boxes->RemoveMessageBox(message);
    }
}

void GameGeneralScriptUtility::RemoveMessageBoxByMessageKey(const std::string& messageKey)
{
    MessageBoxManger* boxes = Managers::MessageBox();
    if (boxes != nullptr && !messageKey.empty())
    {
        boxes->RemoveMessageBoxByMessageKey(messageKey);
    }
}

void GameGeneralScriptUtility::RemoveSeverBoxByDialogueId(const std::string& dialogueId)
{
    MessageBoxManger* boxes = Managers::MessageBox();
    if (boxes != nullptr && !dialogueId.empty())
    {
        boxes->RemoveSeverBoxByDialogueId(dialogueId);
    }
}

void GameGeneralScriptUtility::MessageBoxReSend(const std::string& message)
{
    MessageBoxManger* boxes = Managers::MessageBox();
    if (boxes != nullptr && !message.empty())
    {
        // The manager's method has another name than the one scripts call: a resend ends in
        // MessageRefresh.
        boxes->MessageRefresh(message);
    }
}

void GameGeneralScriptUtility::ReleaseBubbleByIndex(int32_t index)
{
    if (MessageBubbleManager* bubbles = Managers::MessageBubble())
    {
        // The index goes on unchecked, negative values included, so its valid range is the bubble
        // manager's matter.
        bubbles->ReleaseBubbleByIndex(index);
    }
}

} // namespace CorvaGame
