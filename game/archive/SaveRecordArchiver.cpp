/*
 * Stores chat lines per role and server, one set of device settings and one SaveOption per role. A
 * single table drives the settings: Find turns a group and number into a row and slot, and
 * ForEachHeld walks the same rows for defaults, writing, reading and re-applying. Table order is
 * therefore both the order in memory and the order in the archive. The current role and server are
 * looked up at each call, so the same call reaches other data after a role switch. Loading merges
 * into what is held and ends by applying the marked device settings.
 */
#include "game/archive/SaveRecordArchiver.h"

#include <algorithm>

#include "framework/log/CDebug.h"
#include "framework/serialization/BinaryReader.h"
#include "game/app/GameDataManager.h"
#include "game/app/UserArchiveHooks.h"
#include "game/archive/ArchiveSection.h"
#include "game/archive/ArchiverHooks.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;
using CorvaFramework::CDebug;

namespace
{

// The values index the slots array in Find, so they have to run from 0 without gaps, and a new
// kind needs a larger array there.
enum class Held : uint8_t
{
    Device,
    Role,
    NotStored,
};

// Decides which numbers a load accepts and whether a row is written by itself; the written form is
// decimal text for both bytes and int32s.
enum class Width : uint8_t
{
    Byte,
    Int32,
    // The two shield switches are written as one value: this one plus ten times the next row's.
    PairOnes,
    // Such a row writes and reads nothing itself; its value travels with the PairOnes row. It must
    // come directly after that row and be held in the same place, because the partner reaches it
    // as slot + 1.
    PairTens,
};

// Position, not `number`, decides slot and archive place: chat setting 3 is the second chat row,
// ahead of 1 and 2. Reordering stored rows would give archived values to other settings, as no
// name or number is written with them.
struct SettingRow
{
    SystemSetting group;
    int32_t number;
    // Used only in the error for a value that does not parse.
    const char* name;
    Held held;
    Width width;
    // Read for device rows only; a new role starts from SaveOption{} instead.
    int32_t defaultValue;
    // Re-applied by ResetOnStart, in table order.
    bool appliedOnStart;
};

constexpr SystemSetting Basic = SystemSetting::BasicSetting;
constexpr SystemSetting Game = SystemSetting::GameSetting;
constexpr SystemSetting Chat = SystemSetting::ChatSetting;

// Device rows in their section order, then the role rows in SaveOption order, then the settings that
// are not stored. A row's slot is its place among the rows held where it is.
constexpr SettingRow Rows[] = {
    {Basic, 0, "openFightMusic", Held::Device, Width::Byte, 1, false},
    {Basic, 1, "fightMusicVolume", Held::Device, Width::Int32, 100, false},
    {Basic, 2, "openBgMusic", Held::Device, Width::Byte, 1, false},
    {Basic, 3, "bgMusicVolume", Held::Device, Width::Int32, 100, false},
    {Basic, 4, "openSoundEffect", Held::Device, Width::Byte, 1, false},
    {Basic, 5, "soundEffectVolume", Held::Device, Width::Int32, 100, false},
    {Basic, 8, "openSceneEffect", Held::Device, Width::Byte, 1, true},
    {Basic, 9, "effectQuality", Held::Device, Width::Byte, 1, true},
    {Basic, 10, "refreshFrameRate", Held::Device, Width::Byte, 1, true},
    {Basic, 11, "playerCount_Screen", Held::Device, Width::Byte, 1, true},
    {Basic, 12, "shieldOtherPlayer", Held::Device, Width::PairOnes, 0, false},
    {Basic, 13, "shieldOtherPlayerPet", Held::Device, Width::PairTens, 0, false},
    {Game, 5, "receivePowerSaveMode", Held::Device, Width::Byte, 1, true},
    {Chat, 0, "voice_CurrentChannel", Held::Device, Width::Byte, 1, false},
    {Chat, 3, "voice_TeamChannel", Held::Device, Width::Byte, 1, false},
    {Chat, 1, "voice_FactionChannel", Held::Device, Width::Byte, 1, false},
    {Chat, 4, "voice_SchoolChannel", Held::Device, Width::Byte, 1, false},
    {Chat, 2, "voice_WorldChannel", Held::Device, Width::Byte, 1, false},
    {Chat, 5, "voice_TrumpetChannel", Held::Device, Width::Byte, 1, false},
    {Chat, 6, "shield_CurrentChannel", Held::Device, Width::Byte, 0, false},
    {Chat, 9, "shield_TeamChannel", Held::Device, Width::Byte, 0, false},
    {Chat, 7, "shield_FactionChannel", Held::Device, Width::Byte, 0, false},
    {Chat, 10, "shield_SchoolChannel", Held::Device, Width::Byte, 0, false},
    {Chat, 8, "shield_WorldChannel", Held::Device, Width::Byte, 0, false},
    {Chat, 11, "shield_TrumpetChannel", Held::Device, Width::Byte, 0, false},
    {Chat, 12, "shield_PrivateChat", Held::Device, Width::Byte, 0, false},
    {Chat, 13, "showInfoWithLevel_recruitChannel", Held::Device, Width::Byte, 1, false},
    {Basic, 6, "openSpeakVoice", Held::Role, Width::Byte, 1, false},
    {Basic, 7, "speakVolume", Held::Role, Width::Int32, 100, false},
    {Game, 0, "receiveTrade", Held::Role, Width::Byte, 1, false},
    {Game, 1, "receiveTeam", Held::Role, Width::Byte, 1, false},
    {Game, 2, "receivePK", Held::Role, Width::Byte, 1, false},
    {Game, 3, "receiveEnsureEscape", Held::Role, Width::Byte, 1, false},
    {Game, 6, "receiveViewedInfo", Held::Role, Width::Byte, 1, false},
    {Game, 7, "receiveBeFriends", Held::Role, Width::Byte, 1, false},
    {Game, 8, "receiveStrangerMsg", Held::Role, Width::Byte, 1, false},
    {Game, 10, "consumeTips", Held::Role, Width::Byte, 1, false},
    {Game, 4, "receiveIngotExBinldIngot", Held::NotStored, Width::Byte, 0, false},
    {Game, 9, "receiveGoldExBinldGold", Held::NotStored, Width::Byte, 0, false},
};

constexpr size_t CountHeld(Held held)
{
    size_t count = 0;
    for (const SettingRow& row : Rows)
    {
        count += row.held == held ? 1 : 0;
    }
    return count;
}
// Ties the table to the header's counts: a device row added without raising DeviceFieldCount stops
// the build. The order of the rows is not checked.
static_assert(CountHeld(Held::Device) == SaveRecordArchiver::DeviceFieldCount);
static_assert(CountHeld(Held::Role) == SaveOption::FieldCount);

// The device rows written, the shield pair as one.
constexpr size_t WrittenDeviceValues = SaveRecordArchiver::DeviceFieldCount - 1;
// Role name (at least its length byte) and ten counted values of at least an int32 each.
constexpr size_t RoleOptionBytes = 1 + SaveOption::FieldCount * 4;
// A name (at least its length byte) and an int32 count.
constexpr size_t NamedCountBytes = 1 + 4;
// An int32 length and a string's length byte.
constexpr size_t LineBytes = 4 + 1;

// The largest shield pair value the writer makes from two bytes; a switch above 9 does not come back
// as it was, but the section still reads.
constexpr int64_t MaxPairValue = 255 + 10 * 255;

// A null `row` means no match, so test it before using `slot`.
struct Located
{
    const SettingRow* row = nullptr;
    size_t slot = 0;
};

Located Find(int32_t sysSet, int32_t type)
{
    // One running count per kind. For BasicSetting 7, the 27 device rows raise only the device
    // count, openSpeakVoice raises the role count to 1, and speakVolume then matches with role
    // slot 1.
    size_t slots[3] = {0, 0, 0};
    for (const SettingRow& row : Rows)
    {
        size_t& slot = slots[static_cast<size_t>(row.held)];
        if (static_cast<int32_t>(row.group) == sysSet && row.number == type)
        {
            return {&row, slot};
        }
        ++slot;
    }
    return {};
}

// Without a hook, settings and chat lines are filed under the role name "nil".
std::string CurrentRole()
{
    const auto& get = UserArchiveHooks::Current().GetRoleName;
    return get ? get() : std::string("nil");
}

const std::string& CurrentServer()
{
    return GameDataManager::Instance().ServerName;
}

// A decimal number of the row's width, read as the runtime reads it; anything else stops the load.
int32_t ParseValue(const std::string& text, Width width, const char* name)
{
    bool read = false;
    int32_t value = 0;
    if (width == Width::Byte || width == Width::PairTens)
    {
        uint8_t byte = 0;
        read = Platform::Runtime::TryParse(text, byte);
        value = byte;
    }
    else
    {
        // A pair may reach 255 + 10 * 255 = 2805, so it is parsed as an int32 and then
        // range-checked: 2805 passes, 2806 stops the load. Plain int32 rows take the full signed
        // range.
        read = Platform::Runtime::TryParse(text, value) &&
               (width == Width::Int32 || (value >= 0 && value <= MaxPairValue));
    }
    if (!read)
    {
        throw CorvaFramework::InvalidDataError(std::string("setting ") + name + " is not a number: \"" + text +
                                               "\"");
    }
    return value;
}

// No value means the archive holds none for this row and the caller keeps what it has; text that
// is present but malformed throws.
std::optional<int32_t> ReadValue(BinaryReader& reader, Width width, const char* name)
{
    std::optional<std::string> text = ArchiveSection::ReadCounted(reader);
    if (!text)
    {
        return std::nullopt;
    }
    return ParseValue(*text, width, name);
}

// Undoes the sum made in GetArchiver: 10 gives ones 0 and tens 1, 11 gives 1 and 1.
void SplitPair(int32_t value, int32_t& ones, int32_t& tens)
{
    ones = value % 10;
    tens = value / 10;
}

// Rows of one kind with their slots, in table order.
template <class Visit> void ForEachHeld(Held held, Visit visit)
{
    // Counts only rows of the asked kind, which gives each row the same slot that Find reports for
    // it.
    size_t slot = 0;
    for (const SettingRow& row : Rows)
    {
        if (row.held == held)
        {
            visit(row, slot++);
        }
    }
}

} // namespace

// Only device settings are filled here; a role's options are made on first use by CurrentOption.
SaveRecordArchiver::SaveRecordArchiver()
{
    ForEachHeld(Held::Device, [this](const SettingRow& row, size_t slot) { m_Device[slot] = row.defaultValue; });
}

// Creates the entry when the role has none, so even a read through GetSystemSetting adds the role
// to what GetArchiver writes.
SaveOption& SaveRecordArchiver::CurrentOption()
{
    const std::string role = CurrentRole();
    if (SaveOption* option = m_SaveSystemOption.Find(role))
    {
        return *option;
    }
    m_SaveSystemOption.Set(role, SaveOption{});
    // Looked up again so that the reference is to the stored option and not to the temporary
    // passed to Set.
    return *m_SaveSystemOption.Find(role);
}

void SaveRecordArchiver::SaveSyatemSetting(int32_t sysSet, int32_t type, uint8_t value, bool isUserSetting)
{
    SaveOption& option = CurrentOption();
    const Located found = Find(sysSet, type);
    // Rows marked NotStored take the same path as unknown numbers: nothing is stored, but the
    // hooks below still run for a user's change. An unknown number in the chat group passes
    // without a log line.
    if (found.row != nullptr && found.row->held != Held::NotStored)
    {
        int32_t& field = found.row->held == Held::Device ? m_Device[found.slot] : option.fields[found.slot];
        field = value;
    }
    else if (sysSet == static_cast<int32_t>(SystemSetting::GameSetting))
    {
        CDebug::LogError("不存在的保存枚举类型，请检查{0}:{1}", "游戏设置", type);
    }
    else if (sysSet == static_cast<int32_t>(SystemSetting::BasicSetting))
    {
        CDebug::LogError("不存在的保存枚举类型，请检查{0}:{1}", "基础设置", type);
    }
    else if (sysSet != static_cast<int32_t>(SystemSetting::ChatSetting))
    {
        CDebug::LogError("不存在的保存枚举类型，请检查{0}:{1}", "系统设置", sysSet);
    }
    // Runs after the store, so the save includes the new value. When the flag is false the value
    // changes in memory only, with no apply and no save.
    if (isUserSetting)
    {
        if (const auto& apply = ArchiverHooks::Current().ApplySetting)
        {
            apply(sysSet, type, value);
        }
        if (const auto& save = UserArchiveHooks::Current().SaveArchives)
        {
            save();
        }
    }
}

int32_t SaveRecordArchiver::GetSystemSetting(int32_t sysSet, int32_t type)
{
    const SaveOption& option = CurrentOption();
    const Located found = Find(sysSet, type);
    // The NotStored rows fail this test as well, so asking for one logs an error and returns
    // Missing.
    if (found.row != nullptr && found.row->held != Held::NotStored)
    {
        return found.row->held == Held::Device ? m_Device[found.slot] : option.fields[found.slot];
    }
    switch (sysSet)
    {
    case static_cast<int32_t>(SystemSetting::BasicSetting):
        CDebug::LogError("不存在的系统设置-基础设置保存类型:{0}", type);
        break;
    case static_cast<int32_t>(SystemSetting::GameSetting):
        CDebug::LogError("不存在的系统设置-游戏设置保存类型:{0}", type);
        break;
    case static_cast<int32_t>(SystemSetting::ChatSetting):
        CDebug::LogError("不存在的系统设置-聊天设置保存类型:{0}", type);
        break;
    default:
        CDebug::LogError("不存在的系统设置保存类型:{0}", sysSet);
        break;
    }
    return Missing;
}

// Changes no stored value: it hands the marked device rows to the hook, which are openSceneEffect
// through playerCount_Screen and then receivePowerSaveMode.
void SaveRecordArchiver::ResetOnStart()
{
    const auto& apply = ArchiverHooks::Current().ApplySetting;
    if (!apply)
    {
        return;
    }
    ForEachHeld(Held::Device,
                [&](const SettingRow& row, size_t slot)
                {
                    if (row.appliedOnStart)
                    {
                        // The marked rows are all Byte rows, whose values stay within 0 to 255, so
                        // the cast loses nothing.
                        apply(static_cast<int32_t>(row.group), row.number, static_cast<uint8_t>(m_Device[slot]));
                    }
                });
}

const SaveRecordArchiver::Lines* SaveRecordArchiver::ChatHistory() const
{
    const ServerLines* servers = m_ChatHistory.Find(CurrentRole());
    // Null covers both a role without history and a role without lines on this server.
    return servers != nullptr ? servers->Find(CurrentServer()) : nullptr;
}

void SaveRecordArchiver::RecordChatLine(const std::string& line)
{
    const std::string& server = CurrentServer();
    if (server.empty())
    {
        CDebug::Test("serverName == null 无法保存");
        return;
    }
    if (line.empty())
    {
        return;
    }
    const std::string role = CurrentRole();
    ServerLines* servers = m_ChatHistory.Find(role);
    if (servers == nullptr)
    {
        // The role's first line needs no duplicate or limit check, so the nested map is built with
        // it already in place.
        ServerLines created;
        created.Set(server, Lines{line});
        m_ChatHistory.Set(role, std::move(created));
        return;
    }
    // Leaves existing lines alone and guarantees that the Find after it succeeds.
    servers->TryAdd(server, Lines{});
    Lines* lines = servers->Find(server);
    // A repeated line keeps its old place: recording a into [a, b] leaves [a, b], so a is still
    // the first to be dropped.
    if (std::find(lines->begin(), lines->end(), line) != lines->end())
    {
        return;
    }
    // One line goes for the one that comes, so a longer list from a load keeps its length here.
    // The emptiness test matters for a limit of zero or less, where erasing from an empty vector
    // would be undefined.
    if (static_cast<int32_t>(lines->size()) >= chatCountLimit && !lines->empty())
    {
        lines->erase(lines->begin());
    }
    lines->push_back(line);
}

void SaveRecordArchiver::SetData(const std::string& key, const Boxed& value)
{
    const std::string* text = value.AsString();
    if (key == ChatHistoryKey && text != nullptr)
    {
        RecordChatLine(*text);
    }
}

Archiver::Boxed SaveRecordArchiver::GetData(const std::string& key)
{
    // The settings are not reachable by key; they go through GetSystemSetting.
    if (key != ChatHistoryKey)
    {
        return {};
    }
    const Lines* lines = ChatHistory();
    return lines != nullptr ? Boxed::From(*lines) : Boxed();
}

void SaveRecordArchiver::GetArchiver(BinaryWriter& writer)
{
    writer.WriteInt32(m_ChatHistory.Count());
    for (const auto& [role, servers] : m_ChatHistory)
    {
        writer.WriteString(role);
        writer.WriteInt32(servers.Count());
        for (const auto& [server, lines] : servers)
        {
            writer.WriteString(server);
            // The limit is raised to 0 before the cast, since a negative one would turn into a
            // huge size_t and keep every line. With a limit of 3 and five lines, writing starts at
            // index 2.
            const size_t kept = std::min(lines.size(), static_cast<size_t>(std::max(chatCountLimit, 0)));
            writer.WriteInt32(static_cast<int32_t>(kept));
            for (size_t i = lines.size() - kept; i < lines.size(); ++i)
            {
                ArchiveSection::WriteLine(writer, lines[i]);
            }
        }
    }
    ForEachHeld(Held::Device,
                [&](const SettingRow& row, size_t slot)
                {
                    if (row.width == Width::PairTens)
                    {
                        return;
                    }
                    int64_t value = m_Device[slot];
                    if (row.width == Width::PairOnes)
                    {
                        // The next slot is the PairTens row. Both switches at 1 give 11; only the
                        // second at 1 gives 10.
                        value += 10 * static_cast<int64_t>(m_Device[slot + 1]);
                    }
                    ArchiveSection::WriteCounted(writer, Platform::Runtime::ToString(value));
                });
    writer.WriteInt32(m_SaveSystemOption.Count());
    for (const auto& [role, option] : m_SaveSystemOption)
    {
        writer.WriteString(role);
        // Written in slot order without names, which matches the role rows SetArchiver walks.
        for (int32_t field : option.fields)
        {
            ArchiveSection::WriteCounted(writer, Platform::Runtime::ToString(field));
        }
    }
}

void SaveRecordArchiver::ReadChatHistory(BinaryReader& reader)
{
    const int32_t roles = ArchiveSection::ReadCount(reader, NamedCountBytes, "chat history role");
    for (int32_t r = 0; r < roles; ++r)
    {
        std::string role = reader.ReadString();
        const int32_t servers = ArchiveSection::ReadCount(reader, NamedCountBytes, "chat history server");
        for (int32_t s = 0; s < servers; ++s)
        {
            std::string server = reader.ReadString();
            const int32_t count = ArchiveSection::ReadCount(reader, LineBytes, "chat history line");
            // Every line read is kept; only the written form holds the newest chatCountLimit.
            Lines lines;
            // The lines are read even when the server is already known and they will be discarded,
            // because the reader has to get past them.
            for (int32_t i = 0; i < count; ++i)
            {
                lines.push_back(ArchiveSection::ReadLine(reader));
            }
            // Inside the server loop, so a role archived without servers leaves no entry. `role`
            // is needed again for the next server and is not moved, unlike `server` and `lines`.
            m_ChatHistory.TryAdd(role, ServerLines{});
            // A server already read keeps its lines.
            m_ChatHistory.Find(role)->TryAdd(std::move(server), std::move(lines));
        }
    }
}

// Reads in the order GetArchiver writes: chat, device values, role options. A value that fails to
// parse throws out of here, with everything read before it already in place and ResetOnStart not
// run.
void SaveRecordArchiver::SetArchiver(BinaryReader& reader)
{
    ReadChatHistory(reader);
    ForEachHeld(Held::Device,
                [&](const SettingRow& row, size_t slot)
                {
                    // Has to skip the same row the writer skips, or each later value would land
                    // one setting off.
                    if (row.width == Width::PairTens)
                    {
                        return;
                    }
                    const std::optional<int32_t> value = ReadValue(reader, row.width, row.name);
                    // An absent value leaves the slot alone, which on a fresh object is the
                    // table's default.
                    if (!value)
                    {
                        return;
                    }
                    if (row.width == Width::PairOnes)
                    {
                        SplitPair(*value, m_Device[slot], m_Device[slot + 1]);
                        return;
                    }
                    m_Device[slot] = *value;
                });
    // The least size handed over is 41 bytes: 1 for the name and ten values of 4.
    const int32_t roles = ArchiveSection::ReadCount(reader, RoleOptionBytes, "role setting");
    for (int32_t r = 0; r < roles; ++r)
    {
        std::string role = reader.ReadString();
        SaveOption option;
        // Starting from the known options lets absent values keep their settings; an unknown role
        // starts from the defaults of SaveOption.
        if (const SaveOption* known = m_SaveSystemOption.Find(role))
        {
            option = *known;
        }
        ForEachHeld(Held::Role,
                    [&](const SettingRow& row, size_t slot)
                    {
                        if (const std::optional<int32_t> value = ReadValue(reader, row.width, row.name))
                        {
                            option.fields[slot] = *value;
                        }
                    });
        // Stored only after all ten values were read, so a failure among them leaves the role's
        // earlier options whole.
        m_SaveSystemOption.Set(std::move(role), option);
    }
    // Comes last, so the hook gets the loaded values and not the defaults.
    ResetOnStart();
}

} // namespace CorvaGame
