#pragma once
// The configuration loading state: behind the loading screen loads the game's data tables (again when
// the area changed or the update replaced them) and the scripts that are not preloaded, then takes the
// login road: the channel login, or a connection to the chosen server and the account or quick login.
// Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/config/IDataPool.h"
#include "game/app/GameStateBase.h"

namespace CorvaGame
{

class LoadConfigState : public GameStateBase
{
public:
    static constexpr const char* InitLoadMapKey = "InitLoad";

    LoadConfigState() = default;
    // Leaves the loading module's end callbacks.
    ~LoadConfigState() override;

    GlobalAction ID() const override { return GlobalAction::LoadConfig; }

    void OnLoadDone(int process, int totalProcess, const std::string& currentMapName);
    void Next();
    // No more loading-progress calls.
    void StopListening();
    void AddConfigPool(const std::vector<CorvaFramework::IDataPool*>* pools, bool checkHas);
    void LoadNotPreloadScript();
    void OnConnectServer();
    void SwitchPanel();

    int64_t LastAreaID() const { return m_LastAreaID; }

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override {}

private:
    // The message box "无可用网络，请联网后再试。", through the message-box notice; also logged.
    static void ShowNoNetworkBox();

    int64_t m_LastAreaID = 0;
};

} // namespace CorvaGame
