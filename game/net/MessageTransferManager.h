#pragma once
// Carries the game messages of the framework bus to the scripts: every bus message of the listened ids
// becomes a pooled record in a queue, and once a frame at most the profiler's transfer budget of them
// goes to "MainMessageCenter.OnMessageDispatch", one call per message with one record per script and
// method registered for its id. A script whose window is hidden gets nothing, except for ShowForm,
// ShowWnd and CloseWnd. Main thread.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Manager.h"
#include "platform/runtime/Boxed.h"

namespace Platform::Lua
{
class LuaFunction;
} // namespace Platform::Lua

namespace CorvaGame
{

// One delivery, read by the script during the dispatch call and reused right after it (its script
// class is described in game/script/Game.bind).
class MessageTransferData
{
public:
    int32_t MessageID = 0;
    std::string ScriptName;
    std::string MethodName;
    std::vector<Platform::Runtime::Boxed> Parameter;

    void Reset();
    void Release();
};

class MessageTransferManager : public Manager
{
public:
    using DataPtr = std::shared_ptr<MessageTransferData>;
    static constexpr int32_t POOL_MAX = 200;
    static constexpr size_t TransferCount = kGMTransferCount;

    MessageTransferManager();

    const std::array<int32_t, TransferCount>& TransferToScripts() const { return m_TransferToScripts; }

    void OnTransferToScriptsMessage(const CorvaFramework::BaseMessage& message);
    DataPtr Create(const MessageTransferData& from);
    void ReleaseOneMsg(DataPtr data);
    void OnSenderToScript();
    void CallMessageCenterDispatch(Platform::Lua::LuaFunction& dispatch);

    size_t QueuedCount() const { return m_TransferToScript.size(); }
    size_t IdleCount() const { return m_TransferToScriptIdle.size(); }
    size_t PendingCount() const { return m_SenderTransferToScript.size(); }

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnStop() override;

private:
    Platform::Routine OnParseMessage();
    void TransferOne(const DataPtr& message);
    DataPtr TakeIdle();

    std::array<int32_t, TransferCount> m_TransferToScripts{};
    std::deque<DataPtr> m_TransferToScript;
    std::vector<DataPtr> m_TransferToScriptIdle;
    std::vector<DataPtr> m_SenderTransferToScript;
};

} // namespace CorvaGame
