#pragma once
// The chat commands the player's role typed, per role nickname, for recall. The first twenty of a
// nickname are archived; in memory a nickname keeps at most `archive.command.memory.max`, the oldest
// dropped. The third section of the archive. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "game/archive/Archiver.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

class CommandArchiver : public Archiver
{
public:
    using Commands = std::vector<std::string>;

    static constexpr std::string_view MemoryMaxSetting = "archive.command.memory.max";
    static constexpr int64_t DefaultMemoryMax = 1000;

    CommandArchiver();

    void GetArchiver(CorvaFramework::BinaryWriter& writer) override;
    void SetArchiver(CorvaFramework::BinaryReader& reader) override;
    // Appends the value's text to the key's commands, only when the key is the own role's nickname.
    void SetData(const std::string& key, const Boxed& value) override;
    // The key's commands (a string array) when the key is the own role's nickname; else null.
    Boxed GetData(const std::string& key) override;
    void UnRemindPwd(const std::string& key) override;

    // The nickname's commands; none when it has none.
    const Commands* Find(const std::string& nickName) const { return m_Commands.Find(nickName); }

    int32_t commandLimit = 20;
    std::string roleNickName;

private:
    static std::string SelfNickName();

    Platform::Runtime::OrderedDictionary<std::string, Commands> m_Commands;
    size_t m_MemoryMax;
};

} // namespace CorvaGame
