#pragma once
// The first game state: fetches the operator's server list, then shows the server list window (or hands
// over to the agency list when the boot entry names no area); after the player's choice runs the update
// and goes on to the configuration loading. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

class SelectServerState : public GameStateBase
{
public:
    static constexpr const char* SelectServerWnd = "SelectServer";
    static constexpr const char* DebugMarkFile = "qv_dbg.cert";

    SelectServerState() = default;
    // Its message handlers go with it.
    ~SelectServerState() override;

    GlobalAction ID() const override { return GlobalAction::SelectServer; }

    // Takes the place of the base's exit: the window closes and OnExit is not called.
    void Exit() override;

    void OnExcute();
    // The boot entry names no area.
    static bool SelectAgency();
    void SelectEnd(const CorvaFramework::BaseMessage& msg);
    void SaveServerInfo();
    void OpenDebugMode(const CorvaFramework::BaseMessage& msg);
    void OnLoginSuccessed(uint32_t objID);
    void OnConnectSuccess();
    void SelectServer(const CorvaFramework::BaseMessage& /*msg*/) {}
    void OnReturnSelectAgency(const CorvaFramework::BaseMessage& /*msg*/) {}

    // The chosen server's update chain is running (a second choice is ignored until it ends).
    bool IsUpdating() const { return m_Updating; }

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override {}

private:
    void OnServerListResult(bool result);
    Platform::Routine StartDownloadClientFileList();

    bool m_Updating = false;
    // Callbacks and the routine check it, since the update flow may answer after the state is gone.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace CorvaGame
