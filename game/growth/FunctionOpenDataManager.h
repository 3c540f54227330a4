#pragma once
// Which game functions of the function-open table the player has unlocked, and whether the player's
// level reaches a named function's level limit from the global configuration. The windows drive it
// through the script faces. Init runs on every entry into the game, when the tables are loaded and
// before the scripts mark what is open; an id moves from closed to open at most once until the next
// Init. Main thread.

#include <cstdint>
#include <string>

#include "game/app/BaseDataManager.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace CorvaGame
{

class FunctionOpenDataManager : public BaseDataManager<FunctionOpenDataManager>
{
public:
    void Initialization() override;
    // Every function of the table, closed.
    void Init();
    // Opens a known function without telling the windows.
    void InitFunctionOpen(uint16_t id);
    // Opens a known, still closed function and raises GM.Function_open with its id.
    void SetFunctionOpen(uint16_t id);
    bool GetFunctionOpen(uint16_t id) const;
    // -1 when the own role's level reaches the limit named FuncName, otherwise the required level;
    // 1 without a readable limit or without an own role.
    int32_t IsFunctionReachLevelLimit(const std::string& FuncName) const;

    // The map lives on across a return to the login.
    void Clear() override {}

private:
    void OnEnterGame(const CorvaFramework::BaseMessage& message);

    Platform::Runtime::OrderedDictionary<uint16_t, bool> isFunctionOpen;
};

void RegisterFunctionOpenServices();

} // namespace CorvaGame
