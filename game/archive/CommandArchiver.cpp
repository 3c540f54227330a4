/*
 * Remembers command texts per nickname, but takes and returns them only for the player's own one,
 * asked from ArchiverHooks at each call. Each list runs from oldest to newest and loses its front
 * entry once it exceeds m_MemoryMax. In the archive a nickname is followed by a count and that
 * many lines, and reading appends them to the lists in memory.
 */
#include "game/archive/CommandArchiver.h"

#include <algorithm>

#include "framework/serialization/BinaryReader.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/archive/ArchiveSection.h"
#include "game/archive/ArchiverHooks.h"

namespace CorvaGame
{

using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;

namespace
{
// A nickname (at least its length byte) and an int32 count; a command's int32 and length byte.
constexpr size_t NickNameBytes = 1 + 4;
// The least an entry can take: with 9 bytes left, ReadCount accepts 1 command and throws for 2.
constexpr size_t CommandBytes = 4 + 1;
constexpr int64_t LargestMemoryMax = 1'000'000;
} // namespace

CommandArchiver::CommandArchiver()
    : m_MemoryMax(static_cast<size_t>(
          CorvaFramework::DeploymentSettings::GetPositive(MemoryMaxSetting, DefaultMemoryMax, LargestMemoryMax)))
{
}

std::string CommandArchiver::SelfNickName()
{
    const auto& get = ArchiverHooks::Current().SelfNickName;
    // Calling an empty std::function would throw, so a hook not yet installed counts as having no
    // role.
    return get ? get() : std::string();
}

void CommandArchiver::SetData(const std::string& key, const Boxed& value)
{
    const std::string self = SelfNickName();
    // Without the empty test, an empty key would match a missing role.
    if (self.empty() || key != self)
    {
        return;
    }
    m_Commands.TryAdd(key, Commands{});
    Commands& commands = *m_Commands.Find(key);
    commands.push_back(value.ToString());
    // Each call adds one command, so removing one is enough: at a maximum of 3, adding d to a, b,
    // c leaves b, c, d.
    if (commands.size() > m_MemoryMax)
    {
        commands.erase(commands.begin());
    }
}

Archiver::Boxed CommandArchiver::GetData(const std::string& key)
{
    roleNickName = SelfNickName();
    const Commands* commands = key == roleNickName ? m_Commands.Find(key) : nullptr;
    return commands != nullptr ? Boxed::From(*commands) : Boxed();
}

void CommandArchiver::UnRemindPwd(const std::string& key)
{
    m_Commands.Remove(key);
}

void CommandArchiver::GetArchiver(BinaryWriter& writer)
{
    writer.WriteInt32(m_Commands.Count());
    for (const auto& [nickName, commands] : m_Commands)
    {
        writer.WriteString(nickName);
        // A negative commandLimit becomes 0 before the cast, which would otherwise turn it into a
        // huge size.
        const size_t kept = std::min(commands.size(), static_cast<size_t>(std::max(commandLimit, 0)));
        // Must be the number of lines written below, since the reader loops exactly that often.
        writer.WriteInt32(static_cast<int32_t>(kept));
        for (size_t i = 0; i < kept; ++i)
        {
            ArchiveSection::WriteLine(writer, commands[i]);
        }
    }
}

void CommandArchiver::SetArchiver(BinaryReader& reader)
{
    const int32_t nickNames = ArchiveSection::ReadCount(reader, NickNameBytes, "command nickname");
    for (int32_t n = 0; n < nickNames; ++n)
    {
        std::string nickName = reader.ReadString();
        const int32_t count = ArchiveSection::ReadCount(reader, CommandBytes, "command");
        for (int32_t i = 0; i < count; ++i)
        {
            std::string command = ArchiveSection::ReadLine(reader);
            // Done inside the loop, so a nickname with the count 0 gets no entry.
            m_Commands.TryAdd(nickName, Commands{});
            Commands& commands = *m_Commands.Find(nickName);
            // Every command read is kept, up to the in-memory cap; only the written form holds the first
            // commandLimit.
            commands.push_back(std::move(command));
            if (commands.size() > m_MemoryMax)
            {
                commands.erase(commands.begin());
            }
        }
    }
}

} // namespace CorvaGame
