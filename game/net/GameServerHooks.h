#pragma once
// What the game server module's handlers ask of layers built above them; a layer fills its hooks from
// its registration function, and an empty hook is skipped.

#include <cstdint>
#include <functional>

namespace CorvaGame
{

struct GameServerHooks
{
    // RoleManager.CreateSelf(eRoleType.Player, guid).
    std::function<void(uint64_t guid)> CreateSelf;
    // SDKPluginsManager.OnEnterGame, then the attribute subscriptions of the channel and guild managers.
    std::function<void()> OnEnterGame;
    std::function<void()> RegisterMsg;
    // Client.OnExitGS: frees what the stay on the server preloaded.
    std::function<void()> OnExitGS;
    // The server clock minus the client's, in seconds (the guild manager's time offset).
    std::function<void(int32_t offset)> SetServerTimeOffset;

    // Class-wide; reset with the class-wide state.
    static GameServerHooks& Current();
    // True until the first map entry of the run reads and clears it. Class-wide.
    static bool& FirstEnter();
};

} // namespace CorvaGame
