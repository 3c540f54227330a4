#pragma once
// The system settings the player chooses (sound, music, effects, frame rate, players on screen,
// shielding, what others may ask, chat channel voice and shielding) and the chat lines the player sent
// recently, per role and server. Some settings hold for the device, some for each role ("nil" before
// any role was played). Settings are addressed by (group, number); one table gives each its field, where
// it is held, its width, default and place in the section. The second section of the archive. Main
// thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/archive/Archiver.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

enum class SystemSetting : int32_t
{
    BasicSetting = 0,
    GameSetting = 1,
    ChatSetting = 2,
};

// The per-role fields, in their section order; volumes hold 0 to 255, switches 0 or 1.
struct SaveOption
{
    static constexpr size_t FieldCount = 10;
    // openSpeakVoice, speakVolume, receiveTrade, receiveTeam, receivePK, receiveEnsureEscape,
    // receiveViewedInfo, receiveBeFriends, receiveStrangerMsg, consumeTips.
    std::array<int32_t, FieldCount> fields{1, 100, 1, 1, 1, 1, 1, 1, 1, 1};
};

class SaveRecordArchiver : public Archiver
{
public:
    static constexpr uint8_t Missing = 255;
    static constexpr const char* ChatHistoryKey = "chatHistory";
    // The device fields, in their section order (the two shield switches share one written value).
    static constexpr size_t DeviceFieldCount = 27;

    using Lines = std::vector<std::string>;
    using ServerLines = Platform::Runtime::OrderedDictionary<std::string, Lines>;

    SaveRecordArchiver();

    void GetArchiver(CorvaFramework::BinaryWriter& writer) override;
    // Runs ResetOnStart once the section is read.
    void SetArchiver(CorvaFramework::BinaryReader& reader) override;
    // Only "chatHistory" with a text: records a sent chat line.
    void SetData(const std::string& key, const Boxed& value) override;
    // "chatHistory": the current role's lines on the current server (a string array), or null.
    Boxed GetData(const std::string& key) override;
    void UnRemindPwd(const std::string& /*key*/) override {}

    // Stores a setting; when the player made it, also applies it and saves the archive, even after a
    // setting that does not exist was logged.
    void SaveSyatemSetting(int32_t sysSet, int32_t type, uint8_t value, bool isUserSetting);
    // The stored value; 255 (logged) for a setting that does not exist.
    int32_t GetSystemSetting(int32_t sysSet, int32_t type);
    // Applies the settings that take effect outside the settings window.
    void ResetOnStart();

    // The current role's lines on the current server; none when there are none.
    const Lines* ChatHistory() const;
    int32_t chatCountLimit = 12;

private:
    SaveOption& CurrentOption();
    void RecordChatLine(const std::string& line);
    void ReadChatHistory(CorvaFramework::BinaryReader& reader);

    Platform::Runtime::OrderedDictionary<std::string, ServerLines> m_ChatHistory;
    Platform::Runtime::OrderedDictionary<std::string, SaveOption> m_SaveSystemOption;
    std::array<int32_t, DeviceFieldCount> m_Device{};
};

} // namespace CorvaGame
