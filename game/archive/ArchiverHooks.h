#pragma once
// What the small archivers ask of the layers above them: the settings manager that applies a stored
// setting, the own role's nickname and the friend manager's auto-reply text. Those layers install them
// when they register; until then a setting is only stored, no nickname matches and the auto-reply stays
// in the archiver.

#include <cstdint>
#include <functional>
#include <string>

namespace CorvaGame
{

struct ArchiverHooks
{
    // Applies one setting (group, number, value) at once.
    std::function<void(int32_t sysSet, int32_t type, uint8_t value)> ApplySetting;
    // The nickname of the player's own role; "" without one.
    std::function<std::string()> SelfNickName;
    // The friend manager's current auto-reply text, and the one it takes and writes to its own file.
    std::function<std::string()> GetAutoReply;
    std::function<void(const std::string& text)> SetAutoReply;

    // Class-wide; reset with the class-wide state.
    static ArchiverHooks& Current();
};

} // namespace CorvaGame
