#pragma once
// The game's modal boxes: ordinary boxes (OK, Cancel, count-down), list boxes and boxes the server asks
// for and waits on. Each queue turns a box into one "|"-joined record and hands it to the window script
// that draws it, loading the script on first use; the script answers with notifications, and the
// manager calls the Lua function the box's caller named, then shows the next box (newest first). The
// text "0" tells a window script that its queue is empty. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "game/app/Manager.h"

namespace CorvaGame
{

enum class MessageBoxType : int32_t
{
    DonotNeedSure = 0,
    NeedSure = 1,
};

enum class MessageBoxStyle : int32_t
{
    Basic = 0,
    Intensive = 1,
    Opposite = 2,
    NoCoverClose = 3,
    GreenBtn = 4,
    ForceSure = 5,
};

enum class MessageBoxTimeDownPosition : int32_t
{
    TopLeft = 0,
    CancleBtn = 1,
    SureBtn = 2,
};

const char* MessageBoxTypeName(MessageBoxType type);
const char* MessageBoxStyleName(MessageBoxStyle style);

class MessageBoxManger : public Manager
{
public:
    // Told of every box a window script receives (a loaded script, never the closing "0"): the
    // script's name and the text the box shows. The client program prints it and answers for the player.
    using ShownListener = std::function<void(const std::string& scriptName, const std::string& text)>;
    static constexpr const char* timeOutTimer = "ServerReqBoxTimeOut";
    static constexpr const char* ListScript = "MessageBoxListUI";
    static constexpr const char* ServerReqScript = "ServerReqMessageBox";
    // What a freshly loaded window script's Main receives.
    static constexpr const char* MainParameter = "先放着，以后确定传什么";

    MessageBoxManger();
    ~MessageBoxManger() override;

    // Replaces the listener; none stops the reports. Reset with the class-wide state.
    static void SetShownListener(ShownListener listener);

    // ---- ordinary boxes ---------------------------------------------------------------------------
    void SendMessageBox(MessageBoxType type, const std::string& messageKey, const std::string& message,
                        const std::string& scriptName, const std::string& okFunc,
                        const std::string& cancleFunc, MessageBoxStyle style, const std::string& okBtnTxt,
                        const std::string& cancleBtnTxt, const std::string& titleTxt, int32_t w, int32_t h,
                        const std::string& color, int32_t timeDown, const std::string& timeEndFunction,
                        MessageBoxTimeDownPosition timeDownPosition);
    // Only the shown box, given its whole record.
    void RemoveMessageBox(const std::string& message);
    // Only the shown box, given its key.
    void RemoveMessageBoxByMessageKey(const std::string& messageKey);
    // Shows the given record again (it need not be queued); "0" when the queue is empty.
    void MessageRefresh(const std::string& message);
    void ClearAllMessageBox();
    void CloseMessageBox() { ClearAllMessageBox(); }

    // ---- list boxes -------------------------------------------------------------------------------
    void SendListBox(const std::string& messageKey, const std::string& scriptName,
                     const std::string& otherScriptName, const std::string& okFunc,
                     const std::string& cancleFunc);
    void ClearALLMessageList();
    void RemoveAllMessageListBox();

    // ---- server-request boxes ---------------------------------------------------------------------
    void SendServerReqMessageBox(const std::string& showText, const std::string& buttonString,
                                 uint32_t dialogueId, uint32_t timeOut);
    void RemoveSeverBoxByDialogueId(const std::string& dialogueId);
    void ClearAllSeverBox();

    // ---- notification handlers --------------------------------------------------------------------
    void OnMessageBox(const CorvaFramework::BaseMessage& message);
    void OnMessageBoxSure(const CorvaFramework::BaseMessage& message);
    void OnMessageBoxCancel(const CorvaFramework::BaseMessage& message);
    void OnMessageBoxTimeEnd(const CorvaFramework::BaseMessage& message);
    void OnMessageListSure(const CorvaFramework::BaseMessage& message);
    void OnServerReqMessageBoxBack(const CorvaFramework::BaseMessage& message);
    void OnDisconnected(const CorvaFramework::BaseMessage& message);
    void OnCloseMessageBox(const CorvaFramework::BaseMessage& message);

    // ---- state, for the window scripts' tests -----------------------------------------------------
    const std::vector<std::string>& Messages() const { return m_Messages; }
    const std::string& CurrentMessage() const { return m_CurrentMessage; }
    bool WaitBack() const { return waitBack; }
    const std::string& ScriptsName() const { return scriptsName; }
    const std::vector<std::string>& List() const { return m_List; }
    const std::string& CurrentList() const { return m_CurrengList; }
    // The most server-request boxes that wait to be answered.
    static constexpr size_t MaxServerBoxes = 100;
    const std::vector<std::string>& SeverMessages() const { return m_SeverMessages; }
    const std::string& CurrentSeverMessage() const { return m_CurrentSeverMessage; }
    bool WaitSeverBoxBack() const { return waitSeverBoxBack; }

    // "|" separates record fields, so a text that carries one would shift the fields after it.
    static std::string FieldText(const std::string& text);

protected:
    Platform::Routine OnStart() override;
    void OnRelease() override;

private:
    void RegisterHandlers(bool add);
    void AddMessageBox(const std::string& record);
    void Send();
    void SendMessageToScript(const std::string& parameter);
    void OnLoadScript(const std::string& scriptName, const std::string& err);
    // Calls "<field 3>.<function>" with the current record, then removes a box that needs no answer.
    void Answer(size_t functionField, size_t fallbackField);

    void Pop();
    void SendMessageListToScript(const std::string& parameter);
    void OnLoadListScript(const std::string& scriptName, const std::string& err);
    void RemoveMessageListBox(const std::string& record);

    void SendServerBox();
    void SendServerBoxToScript(const std::string& record);
    void OnLoadServerReqMessageBoxScript(const std::string& scriptName, const std::string& err);

    void OnClear();
    // Runs a loaded window script, calls its Main, then sends `id` with `record` to it.
    static void RunWindowScript(const std::string& scriptName, int32_t id, const std::string& record);
    static void SendToScript(int32_t id, const std::string& scriptName, const std::string& parameter);
    // A completion that does nothing once this manager is gone.
    template <class F> auto WhileAlive(F call);

    std::vector<std::string> m_Messages;
    std::string m_CurrentMessage;
    bool waitBack = false;
    std::string scriptsName = "MessageBoxUI";
    std::string LastScriptName;
    bool m_isMessageBoxScriptLoading = false;

    std::vector<std::string> m_List;
    std::string m_CurrengList;
    bool listWait = false;
    bool m_isLoading = false;

    std::vector<std::string> m_SeverMessages;
    std::string m_CurrentSeverMessage;
    bool waitSeverBoxBack = false;
    bool m_isServerReqMessageBoxScriptLoading = false;

    bool m_Registered = false;
    std::shared_ptr<MessageBoxManger*> m_Alive;
};

} // namespace CorvaGame
