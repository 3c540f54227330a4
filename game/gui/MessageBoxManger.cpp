/*
 * Runs three independent queues of modal boxes, each with a list of records, a current record and
 * a wait flag. A box stays in its list while it is shown, and boxes added during the wait queue up
 * behind it. A record goes straight to its window script, or a load is started whose completion
 * sends whatever is current by then. Answers come back over the message bus, and removing the
 * current record sends the next one or "0". OnStart subscribes to those answers; OnRelease
 * unsubscribes and cuts off pending loads.
 */
#include "game/gui/MessageBoxManger.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "framework/base/ClassStatic.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/TimerModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "game/app/Client.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::Modules;
using Boxed = Platform::Runtime::Boxed;

namespace
{

constexpr const char* kEmptyQueue = "0";
constexpr const char* kLoadError = "加载错误：{0}，{1}";

// Yields one field more than there are bars: "a||b" gives "a", "" and "b", and "0" or an empty
// record gives a single field.
std::vector<std::string> Split(const std::string& record)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true)
    {
        const size_t bar = record.find('|', start);
        fields.push_back(record.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
        {
            return fields;
        }
        start = bar + 1;
    }
}

// Empty fields keep their bars, so each value stays at the index its readers use. Text must have
// passed through FieldText first; numbers and enumeration names can't hold a bar.
std::string Join(std::initializer_list<std::string> fields)
{
    std::string record;
    bool first = true;
    for (const std::string& field : fields)
    {
        record += first ? "" : "|";
        record += field;
        first = false;
    }
    return record;
}

bool Contains(const std::vector<std::string>& list, const std::string& record)
{
    return std::find(list.begin(), list.end(), record) != list.end();
}

// Takes out one copy at most, which matters for m_List: SendListBox queues equal records, while
// the other two queues refuse them.
void EraseFirst(std::vector<std::string>& list, const std::string& record)
{
    const auto found = std::find(list.begin(), list.end(), record);
    if (found != list.end())
    {
        list.erase(found);
    }
}

// An index past the end reads as empty text, so short records such as "0" need no length check.
// The reference may point into the caller's vector, which must outlive it.
const std::string& Field(const std::vector<std::string>& fields, size_t index)
{
    static const std::string none;
    return index < fields.size() ? fields[index] : none;
}

std::string OrDefault(const std::string& text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

// What a freshly loaded window script is to show: the current record, or the close once its queue has
// emptied (the current record may be stale then, or empty).
std::string Shown(const std::vector<std::string>& queue, const std::string& current)
{
    return queue.empty() || current.empty() ? std::string(kEmptyQueue) : current;
}

// Ids of our enumerations on the bus.
template <class E> int32_t Id(E id)
{
    return static_cast<int32_t>(id);
}

} // namespace

// Answer compares this text with "NeedSure". A number cast from a notification that matches
// neither value gives "DonotNeedSure".
const char* MessageBoxTypeName(MessageBoxType type)
{
    return type == MessageBoxType::NeedSure ? "NeedSure" : "DonotNeedSure";
}

// The name is also the suffix of the window script: ForceSure leads to "MessageBoxUIForceSure". A
// value outside the enumeration, such as 9, falls out of the switch and becomes "Basic".
const char* MessageBoxStyleName(MessageBoxStyle style)
{
    switch (style)
    {
    case MessageBoxStyle::Intensive:
        return "Intensive";
    case MessageBoxStyle::Opposite:
        return "Opposite";
    case MessageBoxStyle::NoCoverClose:
        return "NoCoverClose";
    case MessageBoxStyle::GreenBtn:
        return "GreenBtn";
    case MessageBoxStyle::ForceSure:
        return "ForceSure";
    case MessageBoxStyle::Basic:
        break;
    }
    return "Basic";
}

// m_Alive is a token pointing back at this manager. Load completions hold it weakly, so destroying
// or replacing it disarms them.
MessageBoxManger::MessageBoxManger() : m_Alive(std::make_shared<MessageBoxManger*>(this)) {}

MessageBoxManger::~MessageBoxManger()
{
    RegisterHandlers(false);
}

std::string MessageBoxManger::FieldText(const std::string& text)
{
    static constexpr std::string_view kWide = "｜";
    std::string out;
    out.reserve(text.size());
    // Going byte by byte works for UTF-8, since the byte of '|' can't occur inside a multi-byte
    // sequence.
    for (const char c : text)
    {
        if (c == '|')
        {
            out += kWide;
        }
        else
        {
            out += c;
        }
    }
    return out;
}

// Must be defined above its callers, as the deduced return type has to be known where it is used.
// The lock succeeds only while the token captured at the load request still exists.
template <class F> auto MessageBoxManger::WhileAlive(F call)
{
    return [alive = std::weak_ptr<MessageBoxManger*>(m_Alive), call](const std::string& script,
                                                                     const std::string& err)
    {
        if (const auto self = alive.lock())
        {
            call(**self, script, err);
        }
    };
}

Platform::Routine MessageBoxManger::OnStart()
{
    RegisterHandlers(true);
    co_return;
}

void MessageBoxManger::OnRelease()
{
    RegisterHandlers(false);
    OnClear();
    // Script loads still in flight complete into nothing.
    m_Alive = std::make_shared<MessageBoxManger*>(this);
}

// Asking for the state already in force does nothing, so OnRelease followed by the destructor
// unsubscribes once. Without a bus, m_Registered keeps its value.
void MessageBoxManger::RegisterHandlers(bool add)
{
    CorvaFramework::MessageModule* bus = Modules::Message();
    if (bus == nullptr || add == m_Registered)
    {
        return;
    }
    using Handler = void (MessageBoxManger::*)(const BaseMessage&);
    const std::pair<int32_t, Handler> table[] = {
        {Id(NOTIFY::MessageBox), &MessageBoxManger::OnMessageBox},
        {Id(NOTIFY::MessageBoxSure), &MessageBoxManger::OnMessageBoxSure},
        {Id(NOTIFY::MessageBoxCancel), &MessageBoxManger::OnMessageBoxCancel},
        {Id(NOTIFY::MessageBoxTimeEnd), &MessageBoxManger::OnMessageBoxTimeEnd},
        {Id(NOTIFY::MessageListBoxNext), &MessageBoxManger::OnMessageListSure},
        {Id(NOTIFY::ServerReqMessageBoxBack), &MessageBoxManger::OnServerReqMessageBoxBack},
        {Id(NOTIFY::KickBackToLogin), &MessageBoxManger::OnDisconnected},
        {Id(CorvaFramework::FM::Disconnected), &MessageBoxManger::OnDisconnected},
        {Id(GM::ExitToSelectRole), &MessageBoxManger::OnCloseMessageBox},
    };
    for (const auto& [id, handler] : table)
    {
        if (add)
        {
            bus->Register(id, CorvaFramework::OnMessage(this, handler));
        }
        else
        {
            bus->UnRegister(id, CorvaFramework::OnMessage(this, handler));
        }
    }
    m_Registered = add;
}

void MessageBoxManger::OnClear()
{
    waitBack = false;
    if (CorvaFramework::TimerModule* timer = Modules::Timer())
    {
        if (timer->HasTimer(timeOutTimer))
        {
            timer->DelTimer(timeOutTimer);
        }
    }
}

void MessageBoxManger::SetShownListener(ShownListener listener)
{
    CorvaFramework::ClassStatic<ShownListener, MessageBoxManger>() = std::move(listener);
}

void MessageBoxManger::SendToScript(int32_t id, const std::string& scriptName, const std::string& parameter)
{
    CorvaFramework::LuaModule* lua = Modules::Script();
    if (lua == nullptr)
    {
        return;
    }
    const CorvaFramework::LuaModule::Args args{Boxed(parameter)};
    lua->SendScriptMessageToScript(id, scriptName, &args);
    // A copy: the listener may replace itself.
    const ShownListener listener = CorvaFramework::ClassStatic<ShownListener, MessageBoxManger>();
    // Without the HasFile test, a record sent during a load could be reported here and again when
    // RunWindowScript sends it after the load.
    if (!listener || parameter == kEmptyQueue ||
        !CorvaFramework::LuaFileManager::Instance().HasFile(scriptName))
    {
        return;
    }
    // The text sits first in server and list records, third in ordinary ones.
    const bool textFirst = scriptName == ServerReqScript || id == Id(GM::MessageListBox);
    const std::vector<std::string> fields = Split(parameter);
    listener(scriptName, Field(fields, textFirst ? 0 : 2));
}

void MessageBoxManger::RunWindowScript(const std::string& scriptName, int32_t id, const std::string& record)
{
    CorvaFramework::LuaModule* lua = Modules::Script();
    if (lua == nullptr)
    {
        return;
    }
    // The order matters: the file is loaded before its Main can be called, and the record comes
    // last so that whatever Main sets up is in place.
    lua->LoadScript(scriptName);
    const CorvaFramework::LuaModule::Args args{Boxed(std::string(MainParameter))};
    lua->CallFunction(scriptName + ".Main", &args);
    SendToScript(id, scriptName, record);
}

// ---- ordinary boxes ---------------------------------------------------------------------------------

void MessageBoxManger::SendMessageBox(MessageBoxType type, const std::string& messageKey,
                                      const std::string& message, const std::string& scriptName,
                                      const std::string& okFunc, const std::string& cancleFunc,
                                      MessageBoxStyle style, const std::string& okBtnTxt,
                                      const std::string& cancleBtnTxt, const std::string& titleTxt, int32_t w,
                                      int32_t h, const std::string& color, int32_t timeDown,
                                      const std::string& timeEndFunction,
                                      MessageBoxTimeDownPosition timeDownPosition)
{
    // A box that needs an answer must have somewhere to send both answers.
    if (type == MessageBoxType::NeedSure && (okFunc.empty() || cancleFunc.empty()))
    {
        // Kept as NeedSure, the box would stay current after a button press, since Answer removes
        // only the other type, and would hold up the boxes behind it.
        type = MessageBoxType::DonotNeedSure;
    }
    // The field order is a contract: Answer reads 0, 3, 4, 5 and 14, RemoveMessageBoxByMessageKey
    // 1, SendToScript 2 and SendMessageToScript 6. A field inserted before any of these would
    // shift it.
    const std::string record =
        Join({MessageBoxTypeName(type), FieldText(messageKey), FieldText(message), FieldText(scriptName),
              FieldText(okFunc), FieldText(cancleFunc), MessageBoxStyleName(style),
              FieldText(OrDefault(okBtnTxt, "确定")), FieldText(OrDefault(cancleBtnTxt, "取消")),
              FieldText(OrDefault(titleTxt, "提示")), std::to_string(w), std::to_string(h),
              FieldText(OrDefault(color, "178,92,30,255")), std::to_string(timeDown),
              FieldText(timeEndFunction), std::to_string(static_cast<int32_t>(timeDownPosition))});
    AddMessageBox(record);
}

void MessageBoxManger::AddMessageBox(const std::string& record)
{
    if (!Contains(m_Messages, record))
    {
        m_Messages.push_back(record);
    }
    if (!waitBack)
    {
        Send();
    }
}

// Repeats the current record, or picks the newest if there is none. With A on screen and B, then
// C, added meanwhile, removing A leaves B and C, so C is shown next and B last.
void MessageBoxManger::Send()
{
    if (!m_Messages.empty())
    {
        // Set before the send, so that a box added while the script handles the message joins the
        // queue instead of starting another send.
        waitBack = true;
        if (m_CurrentMessage.empty())
        {
            m_CurrentMessage = m_Messages.back();
        }
        SendMessageToScript(m_CurrentMessage);
    }
    else
    {
        SendMessageToScript(kEmptyQueue);
        waitBack = false;
    }
}

// The style in field 6 picks the window script. "0" and other short records carry none and go to
// the script chosen last, so the close reaches the window that was given the previous box.
void MessageBoxManger::SendMessageToScript(const std::string& parameter)
{
    scriptsName = "MessageBoxUI";
    const std::vector<std::string> fields = Split(parameter);
    std::string chosen;
    if (fields.size() >= 7 && !fields[6].empty())
    {
        chosen = scriptsName + fields[6];
    }
    else
    {
        chosen = LastScriptName.empty() ? "MessageBoxUIBasic" : LastScriptName;
    }
    scriptsName = chosen;
    LastScriptName = chosen;
    // During a load the message is sent anyway and no second load starts; OnLoadScript sends the
    // current record once the script has run.
    if (m_isMessageBoxScriptLoading || CorvaFramework::GUIScript::HasWnd(chosen))
    {
        SendToScript(Id(GM::MessageBox), chosen, parameter);
        return;
    }
    m_isMessageBoxScriptLoading = true;
    CorvaFramework::LuaFileManager::Instance().Load(
        chosen + ".lua",
        WhileAlive([](MessageBoxManger& self, const std::string& script, const std::string& err)
                   { self.OnLoadScript(script, err); }),
        CorvaFramework::PathType::UnKnown, true);
}

void MessageBoxManger::OnLoadScript(const std::string& scriptName, const std::string& err)
{
    // A failed load clears the flag and the wait, so the next box asks for the script again instead of
    // messaging a script that never ran, or joining a queue that nothing shows.
    m_isMessageBoxScriptLoading = false;
    if (!err.empty())
    {
        waitBack = false;
        CorvaFramework::CDebug::Test(kLoadError, scriptsName, err);
        return;
    }
    RunWindowScript(scriptName, Id(GM::MessageBox), Shown(m_Messages, m_CurrentMessage));
}

// Takes the function name from the first field given, or from the second if that one is empty. A
// NeedSure box stays current afterwards and holds the queue until RemoveMessageBox or another
// clearing call takes it away.
void MessageBoxManger::Answer(size_t functionField, size_t fallbackField)
{
    // A copy, because the Lua function may change the current box and RemoveMessageBox clears
    // m_CurrentMessage before it searches the queue. If the function made another record current,
    // the removal below does nothing.
    const std::string record = m_CurrentMessage;
    const std::vector<std::string> fields = Split(record);
    const std::string& script = Field(fields, 3);
    std::string function = Field(fields, functionField);
    if (function.empty())
    {
        function = Field(fields, fallbackField);
    }
    if (!script.empty() && !function.empty() && CorvaFramework::LuaFileManager::Instance().HasFile(script))
    {
        if (CorvaFramework::LuaModule* lua = Modules::Script())
        {
            const CorvaFramework::LuaModule::Args args{Boxed(record)};
            lua->CallFunction(script + "." + function, &args);
        }
    }
    if (Field(fields, 0) != "NeedSure")
    {
        RemoveMessageBox(record);
    }
}

void MessageBoxManger::OnMessageBoxSure(const BaseMessage& message)
{
    if (message.Params().Count() > 0)
    {
        Answer(4, 4);
    }
}

void MessageBoxManger::OnMessageBoxCancel(const BaseMessage& message)
{
    if (message.Params().Count() > 0)
    {
        Answer(5, 5);
    }
}

void MessageBoxManger::OnMessageBoxTimeEnd(const BaseMessage& message)
{
    if (message.Params().Count() > 0)
    {
        // Field 14 is the count-down's own function; when the box names none, running out of time
        // counts as Cancel through field 5.
        Answer(14, 5);
    }
}

void MessageBoxManger::RemoveMessageBox(const std::string& message)
{
    if (message != m_CurrentMessage)
    {
        return;
    }
    m_CurrentMessage.clear();
    waitBack = false;
    EraseFirst(m_Messages, message);
    Send();
}

void MessageBoxManger::RemoveMessageBoxByMessageKey(const std::string& messageKey)
{
    if (m_CurrentMessage.empty() || Field(Split(m_CurrentMessage), 1) != messageKey)
    {
        return;
    }
    // Erasing comes before clearing, because EraseFirst needs the record's text. The wait flag
    // needs no reset, since Send sets it on both paths.
    EraseFirst(m_Messages, m_CurrentMessage);
    m_CurrentMessage.clear();
    Send();
}

// A queued record that this one replaces stays in m_Messages and comes up again later. Removing a
// shown record that was never queued erases nothing and moves on to the queue.
void MessageBoxManger::MessageRefresh(const std::string& message)
{
    m_CurrentMessage = message;
    waitBack = false;
    Send();
}

void MessageBoxManger::ClearAllMessageBox()
{
    waitBack = false;
    // With nothing queued no "0" is sent, which could otherwise load a window script merely to
    // close it.
    if (!m_Messages.empty())
    {
        m_Messages.clear();
        m_CurrentMessage.clear();
        Send();
    }
}

void MessageBoxManger::OnCloseMessageBox(const BaseMessage& /*message*/)
{
    CloseMessageBox();
}

void MessageBoxManger::OnMessageBox(const BaseMessage& message)
{
    const size_t count = message.Params().Count();
    if (count == 0)
    {
        return;
    }
    const auto type = static_cast<MessageBoxType>(message.Get<int32_t>(0));
    const std::string key = message.Get<std::string>(1);
    const std::string text = message.Get<std::string>(2);
    std::string script;
    std::string okFunc;
    std::string cancleFunc;
    MessageBoxStyle style = MessageBoxStyle::Basic;
    // The script and both functions are read as a group. Without them SendMessageBox turns a
    // NeedSure request into DonotNeedSure.
    if (count > 3)
    {
        script = message.Get<std::string>(3);
        okFunc = message.Get<std::string>(4);
        cancleFunc = message.Get<std::string>(5);
    }
    if (count > 6)
    {
        style = static_cast<MessageBoxStyle>(message.Get<int32_t>(6));
    }
    SendMessageBox(type, key, text, script, okFunc, cancleFunc, style, "确定", "取消", "提示", 130, 46,
                   "178,92,30,255", 0, "", MessageBoxTimeDownPosition::TopLeft);
}

// ---- list boxes -------------------------------------------------------------------------------------

void MessageBoxManger::SendListBox(const std::string& messageKey, const std::string& scriptName,
                                   const std::string& otherScriptName, const std::string& okFunc,
                                   const std::string& cancleFunc)
{
    m_List.push_back(Join({FieldText(messageKey), FieldText(scriptName), FieldText(otherScriptName),
                           FieldText(okFunc), FieldText(cancleFunc)}));
    Pop();
}

// Unlike Send, this tests the wait flag itself, so a caller that wants the next record shown must
// clear listWait first.
void MessageBoxManger::Pop()
{
    if (listWait)
    {
        return;
    }
    if (!m_List.empty())
    {
        listWait = true;
        if (m_CurrengList.empty())
        {
            m_CurrengList = m_List.back();
        }
        SendMessageListToScript(m_CurrengList);
    }
    else
    {
        SendMessageListToScript(kEmptyQueue);
        listWait = false;
    }
}

void MessageBoxManger::SendMessageListToScript(const std::string& parameter)
{
    if (CorvaFramework::LuaFileManager::Instance().HasFile(ListScript))
    {
        SendToScript(Id(GM::MessageListBox), ListScript, parameter);
        return;
    }
    if (m_isLoading)
    {
        // The record needs no resending here: OnLoadListScript sends the one that is current when
        // the load completes.
        return;
    }
    m_isLoading = true;
    CorvaFramework::LuaFileManager::Instance().Load(
        std::string(ListScript) + ".lua",
        WhileAlive([](MessageBoxManger& self, const std::string& script, const std::string& err)
                   { self.OnLoadListScript(script, err); }),
        CorvaFramework::PathType::UnKnown, true);
}

void MessageBoxManger::OnLoadListScript(const std::string& scriptName, const std::string& err)
{
    // As for ordinary boxes: a failed load must not leave the list queue waiting on a script that never ran.
    m_isLoading = false;
    if (!err.empty())
    {
        listWait = false;
        return;
    }
    RunWindowScript(scriptName, Id(GM::MessageListBox), Shown(m_List, m_CurrengList));
}

void MessageBoxManger::RemoveMessageListBox(const std::string& record)
{
    m_CurrengList.clear();
    EraseFirst(m_List, record);
    Pop();
}

void MessageBoxManger::OnMessageListSure(const BaseMessage& message)
{
    // A copy, because RemoveMessageListBox clears m_CurrengList before it erases the record passed
    // to it.
    const std::string confirmed = m_CurrengList;
    listWait = false;
    // The next box goes out before the confirmed one's function is called, the reverse of Answer.
    // A list box added by that function therefore waits if another is already shown.
    RemoveMessageListBox(confirmed);
    if (message.Params().Count() == 0)
    {
        return;
    }
    const std::vector<std::string> fields = Split(confirmed);
    // Fields 2 and 3 are the otherScriptName and okFunc given to SendListBox. With no current box,
    // the empty record splits into one field and ends here.
    if (fields.size() < 4 || fields[2].empty() || fields[3].empty() ||
        !CorvaFramework::LuaFileManager::Instance().HasFile(fields[2]))
    {
        return;
    }
    if (CorvaFramework::LuaModule* lua = Modules::Script())
    {
        lua->CallFunction(fields[2] + "." + fields[3]);
    }
}

void MessageBoxManger::ClearALLMessageList()
{
    m_List.clear();
    listWait = false;
    Pop();
}

// Sends no "0", so unlike ClearALLMessageList it does not tell the window script.
void MessageBoxManger::RemoveAllMessageListBox()
{
    m_CurrengList.clear();
    m_List.clear();
    listWait = false;
}

// ---- server-request boxes ---------------------------------------------------------------------------

void MessageBoxManger::SendServerReqMessageBox(const std::string& showText, const std::string& buttonString,
                                               uint32_t dialogueId, uint32_t timeOut)
{
    const std::string record = Join(
        {FieldText(showText), FieldText(buttonString), std::to_string(dialogueId), std::to_string(timeOut)});
    // Repeats are tested before the limit, so a box that already waits isn't reported as dropped.
    // The shown box counts too: with 100 in the list, the 101st is refused.
    if (!Contains(m_SeverMessages, record))
    {
        // A player answers a few at a time; a server that queues more is at fault.
        if (m_SeverMessages.size() >= MaxServerBoxes)
        {
            static CorvaFramework::ReceivedValueLine s_tooMany;
            s_tooMany.Error("SendServerReqMessageBox: {0} server boxes wait already; dialogue {1} is dropped",
                            static_cast<uint64_t>(MaxServerBoxes), dialogueId);
        }
        else
        {
            m_SeverMessages.push_back(record);
        }
    }
    if (!waitSeverBoxBack)
    {
        SendServerBox();
    }
}

void MessageBoxManger::SendServerBox()
{
    if (!m_SeverMessages.empty())
    {
        waitSeverBoxBack = true;
        if (m_CurrentSeverMessage.empty())
        {
            m_CurrentSeverMessage = m_SeverMessages.back();
        }
        SendServerBoxToScript(m_CurrentSeverMessage);
    }
    else
    {
        SendServerBoxToScript(kEmptyQueue);
        waitSeverBoxBack = false;
    }
}

void MessageBoxManger::SendServerBoxToScript(const std::string& record)
{
    if (m_isServerReqMessageBoxScriptLoading || CorvaFramework::GUIScript::HasWnd(ServerReqScript))
    {
        SendToScript(Id(GM::MessageBox), ServerReqScript, record);
        return;
    }
    m_isServerReqMessageBoxScriptLoading = true;
    CorvaFramework::LuaFileManager::Instance().Load(
        std::string(ServerReqScript) + ".lua",
        WhileAlive([](MessageBoxManger& self, const std::string& script, const std::string& err)
                   { self.OnLoadServerReqMessageBoxScript(script, err); }),
        CorvaFramework::PathType::UnKnown, true);
}

void MessageBoxManger::OnLoadServerReqMessageBoxScript(const std::string& scriptName, const std::string& err)
{
    // As for ordinary boxes: the next server box asks for the script again.
    m_isServerReqMessageBoxScriptLoading = false;
    if (!err.empty() || scriptName != ServerReqScript)
    {
        waitSeverBoxBack = false;
        CorvaFramework::CDebug::Test(kLoadError, std::string(ServerReqScript), err);
        return;
    }
    RunWindowScript(scriptName, Id(GM::MessageBox), Shown(m_SeverMessages, m_CurrentSeverMessage));
}

void MessageBoxManger::OnServerReqMessageBoxBack(const BaseMessage& message)
{
    // An answer ends the wait even if it names another dialogue. The shown box then stays current,
    // and the next request sends it again before the new one.
    waitSeverBoxBack = false;
    if (message.Params().Count() == 0 || m_CurrentSeverMessage.empty())
    {
        return;
    }
    const std::string dialogueId = message.Get<std::string>(0);
    // Ids are compared as text, so dialogue 42 matches "42" but not "042".
    if (dialogueId == Field(Split(m_CurrentSeverMessage), 2))
    {
        RemoveSeverBoxByDialogueId(dialogueId);
    }
}

void MessageBoxManger::RemoveSeverBoxByDialogueId(const std::string& dialogueId)
{
    if (m_CurrentSeverMessage.empty() || Field(Split(m_CurrentSeverMessage), 2) != dialogueId)
    {
        return;
    }
    EraseFirst(m_SeverMessages, m_CurrentSeverMessage);
    m_CurrentSeverMessage.clear();
    SendServerBox();
}

void MessageBoxManger::ClearAllSeverBox()
{
    m_CurrentSeverMessage.clear();
    m_SeverMessages.clear();
    waitSeverBoxBack = false;
    // Sent even if no box was queued, so it may start a load, whose completion then sends "0" if
    // the queue is still empty.
    SendServerBoxToScript(kEmptyQueue);
}

// ---- disconnection ----------------------------------------------------------------------------------

void MessageBoxManger::OnDisconnected(const BaseMessage& /*message*/)
{
    if (Client::Exists())
    {
        const GlobalAction state = Client::Instance().FSM().CurrentStateID();
        // In the two login states the boxes are left as they are, so one shown there survives the
        // notification. With no Client there is no state to ask, and the boxes are cleared.
        if (state == GlobalAction::Login || state == GlobalAction::QuickLogin)
        {
            return;
        }
    }
    ClearAllMessageBox();
    // ClearAllMessageBox leaves the current record alone when the queue is empty, as after
    // MessageRefresh with an unqueued record; this call clears that one.
    RemoveMessageBox(m_CurrentMessage);
    ClearAllSeverBox();
}

} // namespace CorvaGame
