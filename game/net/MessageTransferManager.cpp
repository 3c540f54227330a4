/*
 * Takes game messages off the framework bus and hands them to the Lua scripts at a limited rate. A
 * message passes through two stages: the bus callback turns it into a queued record, and a
 * per-frame routine expands that record into one delivery per registered script method and makes
 * one dispatch call. Records of both stages come from one idle pool and go back to it through
 * ReleaseOneMsg. The routine starts at initialisation and the bus registrations come with OnStart,
 * so the consumer is started before its producer.
 */
#include "game/net/MessageTransferManager.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/GameMessageTransferList.h"
#include "game/app/FeatureSupport.h"
#include "platform/lua/LuaBoxed.h"
#include "platform/lua/LuaStack.h"

namespace CorvaGame
{

using Platform::Runtime::Boxed;

namespace
{

// Generated from framework/message/message_ids.txt: the GM rows with a place, in place order.
constexpr const std::array<GM, MessageTransferManager::TransferCount>& kTransferToScripts = kGMTransferList;

using FeatureSupport::Bus;

// TransferOne asks this before WindowShown, so for these ids the window is not even looked up.
bool AlwaysDelivered(int32_t id)
{
    return id == static_cast<int32_t>(GM::ShowForm) || id == static_cast<int32_t>(GM::ShowWnd) ||
           id == static_cast<int32_t>(GM::CloseWnd);
}

std::string WithoutLua(std::string name)
{
    // The search starts over after each removal, so a ".lua" formed by joining the remains goes
    // too: "a.l.luaua" becomes "a.lua" and then "a". The match is not tied to the end of the name.
    for (size_t at = name.find(".lua"); at != std::string::npos; at = name.find(".lua"))
    {
        name.erase(at, 4);
    }
    return name;
}

// A script without a window, or whose window is gone, receives; the script of a hidden window not.
bool WindowShown(const std::string& scriptName)
{
    CorvaFramework::GUIModule* gui = CorvaFramework::Modules::GUI();
    if (gui == nullptr)
    {
        return true;
    }
    // Windows are looked up by the script name without its extension, "Bag" for "Bag.lua". Guid 0
    // means that no window belongs to the script.
    const uint64_t guid = gui->FindWndGUIDByScriptName(WithoutLua(scriptName));
    if (guid == 0)
    {
        return true;
    }
    const CorvaFramework::GUIModule::PanelPtr wnd = gui->GetWnd(guid);
    return !wnd || wnd->Visible();
}

// Enumerations reach the scripts as plain integers. Any enumeration whose value fits an int32 passes,
// whatever its underlying type: refusing a byte-sized enumeration would drop the whole message.
Boxed ScriptValue(const Boxed& value)
{
    if (const std::optional<int64_t> number = value.AsEnum())
    {
        // The range check comes before the cast, which would otherwise change the value silently:
        // 3000000000 lies above the int32 maximum of 2147483647 and throws.
        if (*number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        {
            throw std::invalid_argument("an enumeration parameter does not fit an int32");
        }
        return Boxed(static_cast<int32_t>(*number));
    }
    return value;
}

} // namespace

// Prepares a record for reuse. Clearing the parameter vector keeps its capacity, so a pooled
// record can often be filled again without allocating.
void MessageTransferData::Reset()
{
    MessageID = 0;
    ScriptName.clear();
    MethodName.clear();
    Parameter.clear();
}

// Empties a record that does not go back to the pool. A script still holding a reference then
// finds id 0 and no values, so it must read what it needs during the dispatch call.
void MessageTransferData::Release()
{
    MessageID = 0;
    ScriptName.clear();
    MethodName.clear();
    Parameter = {};
}

MessageTransferManager::MessageTransferManager()
{
    for (size_t i = 0; i < TransferCount; ++i)
    {
        m_TransferToScripts[i] = static_cast<int32_t>(kTransferToScripts[i]);
    }
}

bool MessageTransferManager::OnInitialization()
{
    EnableMono();
    // Without a behaviour no routine runs, and nothing takes messages off the queue.
    if (Behaviour() != nullptr)
    {
        Behaviour()->StartRoutine([this] { return OnParseMessage(); });
    }
    return true;
}

Platform::Routine MessageTransferManager::OnStart()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        for (int32_t id : m_TransferToScripts)
        {
            bus->Register(
                id, CorvaFramework::OnMessage(this, &MessageTransferManager::OnTransferToScriptsMessage));
        }
    }
    co_await Platform::NextFrame{};
}

// Undoes OnStart in reverse order, naming the same object and method for each id. Messages already
// queued stay in the queue.
void MessageTransferManager::OnStop()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        for (auto id = m_TransferToScripts.rbegin(); id != m_TransferToScripts.rend(); ++id)
        {
            bus->UnRegister(
                *id, CorvaFramework::OnMessage(this, &MessageTransferManager::OnTransferToScriptsMessage));
        }
    }
}

void MessageTransferManager::OnTransferToScriptsMessage(const CorvaFramework::BaseMessage& message)
{
    // The values are converted before a record is taken from the pool, so an enumeration that
    // throws costs no record and queues nothing.
    std::vector<Boxed> values;
    values.reserve(message.Params().Count());
    for (const auto& entry : message.Params())
    {
        values.push_back(ScriptValue(entry.second));
    }
    DataPtr data = TakeIdle();
    data->Reset();
    data->MessageID = message.ID();
    data->Parameter = std::move(values);
    m_TransferToScript.push_back(std::move(data));
}

MessageTransferManager::DataPtr MessageTransferManager::TakeIdle()
{
    // An empty pool is no error: a new record is made, and it joins the pool when it is released.
    if (m_TransferToScriptIdle.empty())
    {
        return std::make_shared<MessageTransferData>();
    }
    DataPtr data = std::move(m_TransferToScriptIdle.back());
    m_TransferToScriptIdle.pop_back();
    return data;
}

// Copies the id and the parameters into a record of its own. The script and method names stay
// empty for the caller to fill in, since they differ for each delivery.
MessageTransferManager::DataPtr MessageTransferManager::Create(const MessageTransferData& from)
{
    DataPtr data = TakeIdle();
    data->Reset();
    data->MessageID = from.MessageID;
    data->Parameter = from.Parameter;
    return data;
}

void MessageTransferManager::ReleaseOneMsg(DataPtr data)
{
    if (!data)
    {
        return;
    }
    // A record a script kept is left to it rather than reused under it.
    if (m_TransferToScriptIdle.size() >= static_cast<size_t>(POOL_MAX) || data.use_count() > 1)
    {
        data->Release();
        return;
    }
    data->Reset();
    m_TransferToScriptIdle.push_back(std::move(data));
}

Platform::Routine MessageTransferManager::OnParseMessage()
{
    while (true)
    {
        const int budget =
            CorvaFramework::ProfilerModule::Instance().MessageTransferBalanceConcurrencyReferenceValue();
        // The count is fixed before the loop, so messages queued by the scripts called here wait
        // for the next frame. With a budget of 30 and 50 queued, 30 go now and 20 remain. A budget
        // of zero or less sends nothing, and testing it first keeps a negative one from turning
        // into a huge size_t.
        const size_t count =
            budget > 0 ? std::min(static_cast<size_t>(budget), m_TransferToScript.size()) : 0;
        for (size_t i = 0; i < count && !m_TransferToScript.empty(); ++i)
        {
            // The message leaves the queue before any script runs, so the queue can grow during
            // the call without touching it.
            DataPtr message = std::move(m_TransferToScript.front());
            m_TransferToScript.pop_front();
            TransferOne(message);
            ReleaseOneMsg(std::move(message));
        }
        co_await Platform::NextFrame{};
    }
}

void MessageTransferManager::TransferOne(const DataPtr& message)
{
    CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script();
    // Without the Lua module the message is dropped, as the caller releases it either way.
    if (script == nullptr)
    {
        return;
    }
    const auto& events = script->ScriptEvents();
    if (const auto found = events.find(message->MessageID); found != events.end())
    {
        // A copy: a script may register or unregister while it is called.
        const auto registrations = found->second;
        for (const auto& [scriptName, methodName] : registrations)
        {
            if (!AlwaysDelivered(message->MessageID) && !WindowShown(scriptName))
            {
                continue;
            }
            // Each registration gets its own record because the names differ. Three registrations,
            // one of them for a hidden window, give two records and a single dispatch call.
            DataPtr delivery = Create(*message);
            delivery->ScriptName = scriptName;
            delivery->MethodName = methodName;
            m_SenderTransferToScript.push_back(std::move(delivery));
        }
    }
    // Records left over from a call that found no dispatch function go out with any message.
    if (!m_SenderTransferToScript.empty())
    {
        OnSenderToScript();
    }
}

// When the callback is not run, the pending records stay where they are for a later message to
// send.
void MessageTransferManager::OnSenderToScript()
{
    if (CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script())
    {
        script->CallMessageCenterDispatch([this](Platform::Lua::LuaFunction& dispatch)
                                          { CallMessageCenterDispatch(dispatch); });
    }
}

void MessageTransferManager::CallMessageCenterDispatch(Platform::Lua::LuaFunction& dispatch)
{
    // The pending list is emptied before the scripts run, so a record added during the call is
    // kept for the next one instead of changing the list being walked. The clear is needed because
    // a moved-from vector has no guaranteed content.
    std::vector<DataPtr> sending = std::move(m_SenderTransferToScript);
    m_SenderTransferToScript.clear();
    if (lua_State* L = dispatch.State())
    {
        namespace Detail = Platform::Lua::Detail;
        Detail::StackGuard guard(L);
        Detail::PushTraceback(L);
        dispatch.Push(L);
        for (const DataPtr& data : sending)
        {
            Platform::Lua::Push(L, data);
        }
        // The traceback handler was pushed first, so it sits one above the stack height the guard
        // saved. The function and then one argument per record lie above it, in the order they
        // were queued.
        Detail::ProtectedCall(L, static_cast<int>(sending.size()), 0, guard.Top() + 1);
    }
    // Runs after the call, when the scripts have read their records. Those without another
    // reference return to the pool.
    for (DataPtr& data : sending)
    {
        ReleaseOneMsg(std::move(data));
    }
}

} // namespace CorvaGame
