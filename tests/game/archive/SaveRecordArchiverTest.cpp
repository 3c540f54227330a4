// The settings, chat history, command, friend chat and channel sections of the client's own device
// archive, with the hooks the archive, settings and role layers install: a hand-built six-section
// archive reads into the archivers, puts its settings in force and saves back byte for byte, also after
// a run whose stand-ins kept it; what the player stores survives a save and a start; settings outside
// the table answer 255; counts that the bytes left cannot hold are refused before anything is made, the
// file set aside unchanged.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "framework/device/DeviceUtility.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/BinaryWriter.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveSection.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/ChannelDataArchiver.h"
#include "game/archive/CommandArchiver.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/archive/KeptSectionArchiver.h"
#include "game/archive/LocalArchiver.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/archive/UserArchiver.h"
#include "game/role/core/RoleData.h"
#include "game/settings/SettingsServices.h"
#include "game/settings/SystemSettingManager.h"
#include "platform/engine/Application.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/archive/ArchiveTestSupport.h"
#include "tests/game/archive/ClientArchiveFixture.h"
#include "tests/game/archive/SettingsArchiveFixture.h"
#include "tests/game/world/OwnRoleSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using namespace ArchiveTest;
using CorvaFramework::BinaryReader;
using Bytes = std::vector<uint8_t>;
using Quality = CorvaFramework::DeviceUtility::QualityLv;
namespace fs = std::filesystem;

// The settings group, passed ahead of the type to GetSystemSetting and SaveSyatemSetting. Types
// are numbered within their group, so only the pair names a setting: type 5 is the sound volume in
// Basic (80 in the fixture) and power saving in Game.
constexpr int32_t Basic = 0;
constexpr int32_t Game = 1;
constexpr int32_t Chat = 2;

// The archive file's plain bytes: the version head and the six sections, the small ones hand-built.
Bytes SixSections()
{
    // The sections follow each other without marks or lengths between them, so a reader finds the
    // next one only by reading the one before to its end. The order here must stay that of the
    // list in SavedByStandIns.
    BinaryWriter w;
    w.WriteInt32(ArchiverManager::ArchiverVersion);
    UserArchiver user;
    user.SetData("roleName", "Alia");
    user.GetArchiver(w);
    SettingsSection(w);
    CommandSection(w);
    FriendChatSection(w);
    LocalArchiver local;
    local.SetString("digest", "abc");
    local.GetArchiver(w);
    ChannelSection(w);
    return w.TakeBytes();
}

// What an earlier run saved of the plain bytes when its manager kept the four small sections as bytes.
Bytes SavedByStandIns(const Bytes& plain)
{
    std::vector<std::unique_ptr<Archiver>> archivers;
    archivers.push_back(std::make_unique<UserArchiver>());
    archivers.push_back(KeptSectionArchiver::SaveRecord());
    archivers.push_back(KeptSectionArchiver::Command());
    archivers.push_back(KeptSectionArchiver::FriendChatRecord());
    archivers.push_back(std::make_unique<LocalArchiver>());
    archivers.push_back(KeptSectionArchiver::ChannelData());
    BinaryReader reader(plain);
    BinaryWriter writer;
    // The version head belongs to no archiver, so it is carried over by hand. This also moves the
    // reader to the start of the user section before the first SetArchiver.
    writer.WriteInt32(reader.ReadInt32());
    for (auto& archiver : archivers)
    {
        archiver->SetArchiver(reader);
    }
    EXPECT_EQ(reader.Remaining(), 0U);
    for (auto& archiver : archivers)
    {
        archiver->GetArchiver(writer);
    }
    return writer.TakeBytes();
}

// What the settings manager has put in force of the stored settings.
struct InForce
{
    // Three settings that live outside the archivers, in global state, so reading the archive back
    // does not show whether they were applied. The defaulted comparison lets EXPECT_EQ check all
    // three at once.
    int32_t frameRate = 0;
    Quality quality = Quality::Fast;
    bool savePower = false;
    bool operator==(const InForce&) const = default;
};

// GoogleTest finds this overload by the argument's type and prints it when an InForce comparison
// fails, instead of the raw bytes of the struct.
void PrintTo(const InForce& state, std::ostream* out)
{
    *out << "frame rate " << state.frameRate << ", quality " << static_cast<int>(state.quality)
         << ", power saving " << state.savePower;
}

InForce Now()
{
    // Gathers the state from the three places that PutInForce writes, in the field order of
    // InForce. A field added to the struct has to be added in both functions, or a check would
    // compare a value that was never reset.
    return {Platform::Engine::Application::TargetFrameRate(),
            CorvaFramework::DeviceUtility::GetQualityLevel(),
            SystemSettingManager::Instance().m_IsSavePowerMode};
}

void PutInForce(const InForce& state)
{
    // Sets the globals directly, without going through the archive or SaveSyatemSetting, so a test
    // can begin from a known state whatever an earlier case left behind.
    Platform::Engine::Application::SetTargetFrameRate(state.frameRate);
    CorvaFramework::DeviceUtility::SetQualityLevel(state.quality);
    SystemSettingManager::Instance().m_IsSavePowerMode = state.savePower;
}

// Function-made: the frame rates are set up in another file's statics.
InForce Unapplied()
{
    // Each field is the opposite of what FixtureAppliedOnStart expects: low against high frame
    // rate, Simple against Fast, power saving on against off. A load that failed to apply one of
    // them therefore shows up in the comparison.
    return {SystemSettingManager::LOW_FRAME_RATE, Quality::Simple, true};
}
// The fixture's device rows applied on start: quality 0, frame rate switch 1, power saving 0.
InForce FixtureAppliedOnStart()
{
    return {SystemSettingManager::HIGH_FRAME_RATE, Quality::Fast, false};
}

class SaveRecordArchiverTest : public ArchiveTest::ClientArchiveFixture
{
public:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone; the macro passes it
        // on, so that PlayAs does not run on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(ClientArchiveFixture::SetUp());
        PlayAs("nil", "East 1");
    }

    // The role the user archive names and, but for "nil", the own role in game under that nickname.
    static void PlayAs(const std::string& role, const std::string& server)
    {
        // Role name and server together choose which chat history, role settings and friend chat
        // key the archivers use. The name goes into the archiver that Managers holds, not into a
        // manager a test got from Loaded or Fresh.
        Managers::Archiver()->SetData("UserArchiver", "roleName", role);
        GameDataManager::Instance().ServerName = server;
        // The former own role goes first in either case: for "nil" none may be left in game, and
        // for a name the role made below should be the only own one.
        CorvaTest::OwnRole::DeleteRoles();
        if (role != "nil")
        {
            Role* self = CorvaTest::OwnRole::Make();
            // ASSERT_NE leaves only PlayAs, which has to return void for it to compile; the
            // calling test carries on.
            ASSERT_NE(self, nullptr);
            self->Data()->SetNickName(role);
        }
    }

    // Takes the manager explicitly because the load and save tests work on the one that Fresh or
    // Loaded gave them. The overload without arguments uses the one registered in Managers.
    static SaveRecordArchiver& Settings(ArchiverManager& manager)
    {
        return *manager.Get<SaveRecordArchiver>();
    }
    static SaveRecordArchiver& Settings() { return Settings(*Managers::Archiver()); }
    static std::vector<std::string> Lines(ArchiverManager& manager)
    {
        // The answer depends on the role and server in play at the time of the call, so tests
        // switch with PlayAs first and then read the lines.
        return manager.GetData("SaveRecordArchiver", "chatHistory").Get<std::vector<std::string>>();
    }

};

TEST_F(SaveRecordArchiverTest, TheHandBuiltArchiveReadsIntoEveryArchiverAndSavesBackByteForByte)
{
    const Bytes plain = SixSections();
    struct Case
    {
        const char* name;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"written by the archivers", plain},
        {"kept by the stand-ins of an earlier run", SavedByStandIns(plain)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Needed on each pass: the first load leaves the fixture's settings in force, and without
        // this reset the second case would pass even if its load applied nothing.
        PutInForce(Unapplied());
        WriteFile(ArchivePath(), Pack(c.file));
        // Opened before the load, so that errors logged while the sections are read are caught
        // too.
        CorvaTest::CDebugCapture log;
        auto manager = Loaded();
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(Now(), FixtureAppliedOnStart());
        // The user section names "Alia"; the commands are the own role's, in game under that name.
        EXPECT_EQ(manager->Get<UserArchiver>()->GetRoleName(), "Alia");
        EXPECT_TRUE(manager->GetData("CommandArchiver", "Alia").IsNull());
        PlayAs("Alia", "East 1");

        SaveRecordArchiver& settings = Settings(*manager);
        // Group, type and expected value. A type is not always the value's place in the section:
        // Basic 3 and 5 are the fourth and sixth device values ("255", "80"), but Basic 9 is the
        // eighth ("0"). Basic 12 and 13 are the two digits of the one value "11". Basic 7 and Game
        // 0 come from Alia's role row, where they are "255" and "0".
        const std::vector<std::tuple<int32_t, int32_t, int32_t>> values = {
            {Basic, 2, 0},  {Basic, 3, 255}, {Basic, 5, 80}, {Basic, 9, 0}, {Basic, 12, 1},
            {Basic, 13, 1}, {Basic, 7, 255}, {Game, 0, 0},   {Game, 1, 1},  {Game, 5, 0},
            {Chat, 8, 1},   {Chat, 2, 1},    {Chat, 6, 0},   {Chat, 13, 1},
        };
        for (const auto& [group, type, value] : values)
        {
            EXPECT_EQ(settings.GetSystemSetting(group, type), value) << group << ":" << type;
        }
        EXPECT_EQ(Lines(*manager), (std::vector<std::string>{"/w Bo hi"}));
        EXPECT_EQ(manager->GetData("CommandArchiver", "Alia").Get<std::vector<std::string>>(),
                  (std::vector<std::string>{"/who", "/roll"}));
        // ChatKey builds the key from the server, the own role and the friend's id, here "East
        // 1,Alia,99" as the fixture writes it. It must be called after PlayAs, and the same call
        // for "nil" further down finds nothing.
        const auto chat =
            manager->Get<FriendChatRecordArchiver>()->ChatRecord(FriendChatRecordArchiver::ChatKey(99));
        ASSERT_NE(chat, nullptr);
        ASSERT_EQ(chat->size(), 2U);
        EXPECT_EQ(chat->back()->send_message, "你好");
        // Messages keep the order of the file, the oldest in front: 1000 first, 1001 last.
        EXPECT_EQ(chat->front()->send_time, 1000U);
        EXPECT_EQ(manager->GetData("FriendChatRecordArchiver", "autoReply").ToString(), "away");
        EXPECT_EQ(manager->Get<ChannelDataArchiver>()->GetAggregatorUserId(), "uid-1");
        EXPECT_EQ(manager->Get<ChannelDataArchiver>()->GetAggregatorApproiveid(), "nil");
        EXPECT_EQ(manager->LocalData()->GetString("digest"), "abc");
        PlayAs("nil", "East 1");
        // The same type as above gives 1 now, not 0, because trade is a role setting and "nil" has
        // its own row. The chat lines change with the role in the same way.
        EXPECT_EQ(settings.GetSystemSetting(Game, 0), 1);
        EXPECT_EQ(Lines(*manager), (std::vector<std::string>{"hello", "再见"}));
        EXPECT_EQ(manager->Get<FriendChatRecordArchiver>()->ChatRecord(FriendChatRecordArchiver::ChatKey(99)),
                  nullptr);

        // The reads as "nil" are over; the role in play goes back to the one the archive's user
        // section names before the file is written and compared.
        PlayAs("Alia", "East 1");
        manager->Save();
        EXPECT_EQ(Unpack(ReadFile(ArchivePath())), plain);
    }
}

// What the player changes survives a save and the next start.
TEST_F(SaveRecordArchiverTest, WhatIsStoredComesBackAfterSaveAndLoad)
{
    using Step = std::function<void(SaveRecordArchiverTest&, ArchiverManager&)>;
    // Each case has two halves: change runs on a manager without an archive file, check on another
    // one loaded from what the first saved. State that is not in the file, such as the role in
    // play, is set by the halves themselves with PlayAs.
    struct Case
    {
        const char* name;
        Step change;
        Step check;
    };
    // The shield pair as the settings section writes it (no chat lines: the 26 values follow the count).
    const auto writtenPair = [](ArchiverManager& manager)
    {
        // Writes the section into memory only, so a change step can look at the text form before
        // the manager saves.
        BinaryWriter writer;
        manager.Get<SaveRecordArchiver>()->GetArchiver(writer);
        BinaryReader reader(writer.Bytes());
        // The reading below works only with an empty chat history: a count above 0 would be
        // followed by role names and lines, and the eleventh value would no longer be the shield
        // pair.
        EXPECT_EQ(reader.ReadInt32(), 0);
        std::string pair;
        // Reads eleven values and keeps the last. In the section order of the fixture the eleventh
        // device value is the one where "11" stands.
        for (int i = 0; i <= 10; ++i)
        {
            pair = ArchiveSection::ReadCounted(reader).value_or("(none)");
        }
        return pair;
    };
    const auto sentAt = [](uint32_t time)
    {
        // Only the time is set, because it is what the check uses to tell which messages were kept
        // and in what order.
        auto msg = std::make_shared<ClientContactMsg>();
        msg->send_time = time;
        return msg;
    };
    const std::vector<Case> cases = {
        {"before any role the role settings are held by \"nil\"",
         [](auto&, ArchiverManager& m) { Settings(m).SaveSyatemSetting(Game, 0, 0, false); },
         [](SaveRecordArchiverTest& t, ArchiverManager& m)
         {
             // The 0 stored under "nil" comes back for "nil", yet Alia starts with the default 1:
             // settings made before a role is known are not handed on to the role that follows.
             EXPECT_EQ(Settings(m).GetSystemSetting(Game, 0), 0);
             t.PlayAs("Alia", "East 1");
             EXPECT_EQ(Settings(m).GetSystemSetting(Game, 0), 1);
         }},
        {"two roles keep their own trade switch and share the music volume",
         [](SaveRecordArchiverTest& t, ArchiverManager& m)
         {
             // Game 0 is held per role and Basic 3 per device. The volume 30 is stored while Alia
             // plays and is expected under Bo too, while Bo's 1 must not overwrite Alia's 0. The
             // last argument false means store only; the file is written by the Save in the loop
             // below.
             t.PlayAs("Alia", "East 1");
             Settings(m).SaveSyatemSetting(Game, 0, 0, false);
             Settings(m).SaveSyatemSetting(Basic, 3, 30, false);
             t.PlayAs("Bo", "East 1");
             Settings(m).SaveSyatemSetting(Game, 0, 1, false);
         },
         [](SaveRecordArchiverTest& t, ArchiverManager& m)
         {
             t.PlayAs("Alia", "East 1");
             EXPECT_EQ(Settings(m).GetSystemSetting(Game, 0), 0);
             EXPECT_EQ(Settings(m).GetSystemSetting(Basic, 3), 30);
             t.PlayAs("Bo", "East 1");
             EXPECT_EQ(Settings(m).GetSystemSetting(Game, 0), 1);
             EXPECT_EQ(Settings(m).GetSystemSetting(Basic, 3), 30);
         }},
        {"the player shield alone is written \"1\"",
         [&](auto&, ArchiverManager& m)
         {
             // With only the first shield on, the pair is a single digit and not "10". Read back,
             // "1" has to give 12 on and 13 off.
             Settings(m).SaveSyatemSetting(Basic, 12, 1, false);
             EXPECT_EQ(writtenPair(m), "1");
         },
         [](auto&, ArchiverManager& m)
         {
             EXPECT_EQ(Settings(m).GetSystemSetting(Basic, 12), 1);
             EXPECT_EQ(Settings(m).GetSystemSetting(Basic, 13), 0);
         }},
        {"both shields are written \"11\"",
         [&](auto&, ArchiverManager& m)
         {
             Settings(m).SaveSyatemSetting(Basic, 12, 1, false);
             Settings(m).SaveSyatemSetting(Basic, 13, 1, false);
             EXPECT_EQ(writtenPair(m), "11");
         },
         [](auto&, ArchiverManager& m)
         {
             EXPECT_EQ(Settings(m).GetSystemSetting(Basic, 12), 1);
             EXPECT_EQ(Settings(m).GetSystemSetting(Basic, 13), 1);
         }},
        {"a volume of 255",
         [](auto&, ArchiverManager& m)
         {
             // 255 is the largest value a byte setting holds and also the answer for a setting
             // outside the table. Here it is a real volume and must come back as stored, once from
             // the device settings (type 1) and once from the role settings (type 7).
             Settings(m).SaveSyatemSetting(Basic, 1, 255, false);
             Settings(m).SaveSyatemSetting(Basic, 7, 255, false);
         },
         [](auto&, ArchiverManager& m)
         {
             EXPECT_EQ(Settings(m).GetSystemSetting(Basic, 1), 255);
             EXPECT_EQ(Settings(m).GetSystemSetting(Basic, 7), 255);
         }},
        {"the thirteenth chat line drops the first, a repeated one changes nothing",
         [](auto&, ArchiverManager& m)
         {
             for (int i = 1; i <= 13; ++i)
             {
                 m.SetData("SaveRecordArchiver", "chatHistory", "line " + std::to_string(i));
             }
             m.SetData("SaveRecordArchiver", "chatHistory", "line 5");
             m.SetData("SaveRecordArchiver", "chatHistory", "");
             m.SetData("SaveRecordArchiver", "chatHistory", 7);
         },
         [](auto&, ArchiverManager& m)
         {
             const std::vector<std::string> lines = Lines(m);
             ASSERT_EQ(lines.size(), 12U);
             EXPECT_EQ(lines.front(), "line 2");
             EXPECT_EQ(lines.back(), "line 13");
         }},
        {"15 friend messages keep the ten newest",
         [&](auto&, ArchiverManager& m)
         {
             // Unlike the chat history, the list grows past its cap in memory, hence 15 here. The
             // cap of ten applies when the section is written: messages 6 to 15 reach the file and
             // 1 to 5 are gone after the load.
             for (uint32_t i = 1; i <= 15; ++i)
             {
                 m.Get<FriendChatRecordArchiver>()->AddChatRecord(99, sentAt(i));
             }
             EXPECT_EQ(
                 m.Get<FriendChatRecordArchiver>()->ChatRecord(FriendChatRecordArchiver::ChatKey(99))->size(),
                 15U);
         },
         [](auto&, ArchiverManager& m)
         {
             const auto list =
                 m.Get<FriendChatRecordArchiver>()->ChatRecord(FriendChatRecordArchiver::ChatKey(99));
             ASSERT_NE(list, nullptr);
             ASSERT_EQ(list->size(), 10U);
             EXPECT_EQ(list->front()->send_time, 6U);
             EXPECT_EQ(list->back()->send_time, 15U);
         }},
        {"without an own role in game no command is kept",
         [](auto&, ArchiverManager& m)
         {
             // With no own role the name given does not matter: neither "nil" nor the empty name
             // gets a list. The check then makes sure that nothing turns up under Alia later.
             m.SetData("CommandArchiver", "nil", "/who");
             m.SetData("CommandArchiver", "", "/who");
             EXPECT_TRUE(m.GetData("CommandArchiver", "nil").IsNull());
         },
         [](SaveRecordArchiverTest& t, ArchiverManager& m)
         {
             EXPECT_TRUE(m.GetData("CommandArchiver", "nil").IsNull());
             t.PlayAs("Alia", "East 1");
             EXPECT_TRUE(m.GetData("CommandArchiver", "Alia").IsNull());
         }},
        {"a command for another role than the own one is not kept",
         [](SaveRecordArchiverTest& t, ArchiverManager& m)
         {
             // The name passed to SetData must be that of the own role. Bo's command arrives while
             // Alia plays and is dropped, so it is missing both right after the switch to Bo and
             // after the load.
             t.PlayAs("Alia", "East 1");
             m.SetData("CommandArchiver", "Bo", "/who");
             t.PlayAs("Bo", "East 1");
             EXPECT_TRUE(m.GetData("CommandArchiver", "Bo").IsNull());
         },
         [](SaveRecordArchiverTest& t, ArchiverManager& m)
         {
             t.PlayAs("Bo", "East 1");
             EXPECT_TRUE(m.GetData("CommandArchiver", "Bo").IsNull());
         }},
        {"the 21st command stays until the end and is not restored",
         [](SaveRecordArchiverTest& t, ArchiverManager& m)
         {
             // The command cap of 20 also applies only on writing, but from the other end than for
             // messages: the first commands are kept, so "/c21" is the one lost.
             t.PlayAs("Alia", "East 1");
             for (int i = 1; i <= 21; ++i)
             {
                 m.SetData("CommandArchiver", "Alia", "/c" + std::to_string(i));
             }
             EXPECT_EQ(m.GetData("CommandArchiver", "Alia").Get<std::vector<std::string>>().size(), 21U);
         },
         [](SaveRecordArchiverTest& t, ArchiverManager& m)
         {
             t.PlayAs("Alia", "East 1");
             const auto commands = m.GetData("CommandArchiver", "Alia").Get<std::vector<std::string>>();
             ASSERT_EQ(commands.size(), 20U);
             EXPECT_EQ(commands.front(), "/c1");
             EXPECT_EQ(commands.back(), "/c20");
         }},
        {"channel fields are \"nil\" until a text is stored",
         [](auto&, ArchiverManager& m)
         {
             // The field keys must be spelled exactly as here. A known field without a stored text
             // answers "nil", an unknown one such as "other" answers a null value. The number 12
             // is no text, so its field stays "nil".
             EXPECT_EQ(m.Get<ChannelDataArchiver>()->GetAggregatorUserId(), "nil");
             m.SetData("ChannelDataArchiver", "aggregatorUserUid", "uid-7");
             m.SetData("ChannelDataArchiver", "aggregatorAppproviderid", 12);
         },
         [](auto&, ArchiverManager& m)
         {
             EXPECT_EQ(m.Get<ChannelDataArchiver>()->GetAggregatorUserId(), "uid-7");
             EXPECT_EQ(m.Get<ChannelDataArchiver>()->GetAggregatorApproiveid(), "nil");
             EXPECT_EQ(m.GetData("ChannelDataArchiver", "aggregatorAppproviderid").ToString(), "nil");
             EXPECT_TRUE(m.GetData("ChannelDataArchiver", "other").IsNull());
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without the removal a case would run with the archive that the case before it saved.
        fs::remove(ArchivePath());
        GameDataManager::Instance().ServerName = "East 1";
        {
            // The first manager is confined to this block, so the values checked below have to
            // come through the file and not from its memory.
            auto manager = Fresh();
            c.change(*this, *manager);
            manager->Save();
        }
        CorvaTest::CDebugCapture log;
        auto manager = Loaded();
        EXPECT_TRUE(log.Errors().empty());
        c.check(*this, *manager);
    }
}

TEST_F(SaveRecordArchiverTest, SettingsOutsideTheTableAnswer255AndAreLogged)
{
    struct Case
    {
        int32_t sysSet;
        int32_t type;
        const char* readLine;  // "" when the read is in the table
        const char* storeLine; // "" when nothing is logged
    };
    // Game 4, 9 and 11 are gaps inside the numbering, Basic 14, Basic -1 and Chat 14 lie past an
    // end. The logged line closes with the type when the group is known, and with the group when
    // it is not, as for group 3. Storing to an unknown Chat type logs nothing, hence the empty
    // text.
    const std::vector<Case> cases = {
        {Game, 4, "不存在的系统设置-游戏设置保存类型:4", "不存在的保存枚举类型，请检查游戏设置:4"},
        {Game, 9, "不存在的系统设置-游戏设置保存类型:9", "不存在的保存枚举类型，请检查游戏设置:9"},
        {Game, 11, "不存在的系统设置-游戏设置保存类型:11", "不存在的保存枚举类型，请检查游戏设置:11"},
        {Basic, 14, "不存在的系统设置-基础设置保存类型:14", "不存在的保存枚举类型，请检查基础设置:14"},
        {Basic, -1, "不存在的系统设置-基础设置保存类型:-1", "不存在的保存枚举类型，请检查基础设置:-1"},
        {Chat, 14, "不存在的系统设置-聊天设置保存类型:14", ""},
        {3, 0, "不存在的系统设置保存类型:3", "不存在的保存枚举类型，请检查系统设置:3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.sysSet) + ":" + std::to_string(c.type));
        SaveRecordArchiver& settings = Settings();
        CorvaTest::CDebugCapture log;
        // Reading creates the role's settings, storing stores nothing.
        EXPECT_EQ(settings.GetSystemSetting(c.sysSet, c.type), 255);
        EXPECT_EQ(log.Errors().size(), 1U);
        EXPECT_TRUE(log.Contains(c.readLine));
        // Taken after the read on purpose. The read may have added the role's settings to the
        // section; with an earlier snapshot the two would differ although the store changed
        // nothing.
        BinaryWriter before;
        settings.GetArchiver(before);
        // A capture of its own, so the error already logged by the read is not counted with those
        // of the store.
        CorvaTest::CDebugCapture storeLog;
        PutInForce(Unapplied());
        fs::remove(ArchivePath());
        // Passed as a player's change, the case that would also apply the setting and save. The
        // save still happens for an unknown setting, which is why the file removed just before
        // must exist again.
        settings.SaveSyatemSetting(c.sysSet, c.type, 1, true);
        EXPECT_EQ(storeLog.Errors().size(), std::string(c.storeLine).empty() ? 0U : 1U);
        if (!std::string(c.storeLine).empty())
        {
            EXPECT_TRUE(storeLog.Contains(c.storeLine));
        }
        // Nothing stored and nothing the settings manager knows put in force, but the archive saved.
        BinaryWriter after;
        settings.GetArchiver(after);
        EXPECT_EQ(after.Bytes(), before.Bytes());
        EXPECT_EQ(Now(), Unapplied());
        EXPECT_TRUE(fs::exists(ArchivePath()));
    }
    // In the table a player's change is stored, put in force and saved; a server value is only stored.
    struct Stored
    {
        int32_t sysSet;
        int32_t type;
        uint8_t value;
        bool isUserSetting;
        InForce inForce;
    };
    const int32_t high = SystemSettingManager::HIGH_FRAME_RATE;
    const int32_t low = SystemSettingManager::LOW_FRAME_RATE;
    // A player's change moves just one field away from Unapplied: Basic 10 the frame rate, Basic 9
    // the quality, Game 5 the power saving. The same store as a server value leaves all three as
    // they were.
    const std::vector<Stored> stores = {
        {Basic, 10, 1, true, {high, Quality::Simple, true}},
        {Basic, 10, 1, false, Unapplied()},
        {Basic, 9, 0, true, {low, Quality::Fast, true}},
        {Game, 5, 0, true, {low, Quality::Simple, false}},
        {Game, 5, 0, false, Unapplied()},
        {Basic, 0, 0, false, Unapplied()},
    };
    for (const Stored& c : stores)
    {
        SCOPED_TRACE(std::to_string(c.sysSet) + ":" + std::to_string(c.type) +
                     (c.isUserSetting ? " player" : " server"));
        PutInForce(Unapplied());
        fs::remove(ArchivePath());
        Settings().SaveSyatemSetting(c.sysSet, c.type, c.value, c.isUserSetting);
        EXPECT_EQ(Settings().GetSystemSetting(c.sysSet, c.type), c.value);
        EXPECT_EQ(Now(), c.inForce);
        // The file was removed before the store, so its presence shows that this very call saved,
        // which only a player's change does.
        EXPECT_EQ(fs::exists(ArchivePath()), c.isUserSetting);
    }
}

TEST_F(SaveRecordArchiverTest, AChatLineWithoutAServerIsNotKept)
{
    // The role is in game and named; only the server is missing, so the refusal can come from
    // nothing else.
    PlayAs("Alia", "");
    CorvaTest::CDebugCapture log;
    CorvaFramework::CDebug::IsTestState = true;
    SaveRecordArchiver& settings = Settings();
    settings.SetData("chatHistory", "hi");
    // Null and not an empty list: the refused line must not leave an entry for a role without a
    // server.
    EXPECT_EQ(settings.ChatHistory(), nullptr);
    EXPECT_TRUE(settings.GetData("chatHistory").IsNull());
    EXPECT_TRUE(log.Contains("serverName == null 无法保存"));
    // The flag is static and would stay on for later tests. The checks above are EXPECT and not
    // ASSERT, so a failing one still reaches this reset.
    CorvaFramework::CDebug::IsTestState = false;
}

// Counts and lengths beyond the bytes left, and values that are no numbers, stop the load with one error
// naming the section; the file is set aside unchanged and the sections after the damage start with the
// defaults.
TEST_F(SaveRecordArchiverTest, CountsBeyondTheBytesLeftAreRefusedAndTheFileIsKept)
{
    // Builds a whole archive with only the three middle sections exchangeable. The user section in
    // front stays intact so that it can be checked after the failure, and intact sections follow
    // the damage.
    const auto withSections = [](const std::function<void(BinaryWriter&)>& settings,
                                 const std::function<void(BinaryWriter&)>& commands,
                                 const std::function<void(BinaryWriter&)>& friends)
    {
        BinaryWriter w;
        w.WriteInt32(ArchiverManager::ArchiverVersion);
        UserArchiver user;
        user.SetData("roleName", "Alia");
        user.GetArchiver(w);
        settings(w);
        commands(w);
        friends(w);
        LocalArchiver().GetArchiver(w);
        ChannelSection(w);
        return w.TakeBytes();
    };
    // Writes a bare count with none of its entries. The next section's bytes follow directly, so
    // the count is measured against those and not against an empty rest.
    const auto huge = [](int32_t count) { return [count](BinaryWriter& w) { w.WriteInt32(count); }; };
    struct Case
    {
        const char* name;
        Bytes plain;
        const char* section;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"chat history roles", withSections(huge(0x7FFFFFFF), CommandSection, FriendChatSection),
         "SaveRecordArchiver", "does not fit"},
        {"chat history lines",
         withSections(
             [](BinaryWriter& w)
             {
                 // The damage sits two levels down: one role with one server are read normally
                 // before the count of 100000000 lines is met.
                 w.WriteInt32(1);
                 w.WriteString("Alia");
                 w.WriteInt32(1);
                 w.WriteString("East 1");
                 w.WriteInt32(100000000);
             },
             CommandSection, FriendChatSection),
         "SaveRecordArchiver", "does not fit"},
        {"a value that is no number",
         withSections(
             [](BinaryWriter& w)
             {
                 w.WriteInt32(0);
                 // No chat history, then the first device setting. "1x" begins with a digit, so a
                 // parser that stops at the first other character would take it for 1; the whole
                 // text has to be a number.
                 Counted(w, "1x");
             },
             CommandSection, FriendChatSection),
         "SaveRecordArchiver", "not a number"},
        {"a byte setting above 255",
         withSections(
             [](BinaryWriter& w)
             {
                 w.WriteInt32(0);
                 // One above the largest byte value. It must be refused and not cut down to a
                 // byte, which would give 0.
                 Counted(w, "256");
             },
             CommandSection, FriendChatSection),
         "SaveRecordArchiver", "not a number"},
        {"commands", withSections(SettingsSection, huge(1000000), FriendChatSection), "CommandArchiver",
         "does not fit"},
        {"friend chat messages",
         withSections(SettingsSection, CommandSection,
                      [](BinaryWriter& w)
                      {
                          w.WriteInt32(1);
                          w.WriteString("East 1,Alia,99");
                          // Three messages announced, one written. The bytes of the local and
                          // channel sections still follow, and even with them the room is too
                          // small for three.
                          w.WriteInt32(3);
                          FriendChatMessage(w, 99, "Bo", 5, "Alia", "hi", 1);
                      }),
         "FriendChatRecordArchiver", "does not fit"},
        {"a text longer than the bytes",
         withSections(SettingsSection, CommandSection,
                      [](BinaryWriter& w)
                      {
                          w.WriteInt32(0);
                          // These bytes stand where the auto-reply text begins, after a count of
                          // no chats, and are read as that text's length. The empty reason matches
                          // every line, so this case checks the section name alone.
                          w.WriteBytes(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F});
                      }),
         "FriendChatRecordArchiver", ""},
    };
    int setAside = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes file = Pack(c.plain);
        WriteFile(ArchivePath(), file);
        CorvaTest::CDebugCapture log;
        auto manager = Loaded();
        int naming = 0;
        for (const std::string& line : log.Errors())
        {
            // Counts the lines that hold both the section name and the reason. Exactly one is
            // expected; other error lines in the log are not judged here.
            naming += line.find(std::string("section ") + c.section) != std::string::npos &&
                              line.find(c.reason) != std::string::npos
                          ? 1
                          : 0;
        }
        EXPECT_EQ(naming, 1);
        // Files set aside earlier in this test stay in place, so the names count up: the first has
        // the bare suffix, the second ends in 1, the third in 2. The counter has to rise once per
        // case to stay in step.
        const fs::path aside = ArchivePath().string() + ArchiverManager::SetAsideSuffix +
                               (setAside > 0 ? std::to_string(setAside) : "");
        ++setAside;
        EXPECT_EQ(ReadFile(aside), file);
        // The sections read before the damaged one keep what they read (the user section always, the
        // settings when a later section is damaged); the damaged one and the rest start from defaults.
        EXPECT_EQ(manager->Get<UserArchiver>()->GetRoleName(), "Alia");
        // Basic 3 tells the two outcomes apart: the fixture stores 255, the default is 100. The
        // comparison goes through std::string so that it compares the text and not two pointers.
        EXPECT_EQ(Settings(*manager).GetSystemSetting(Basic, 3),
                  c.section == std::string("SaveRecordArchiver") ? 100 : 255);
    }
}

// A list longer than its archive cap is read whole; writing keeps the cap's worth (the newest chat
// lines and messages, the first commands), which reads back as written.
TEST_F(SaveRecordArchiverTest, ListsLongerThanTheirCapAreReadWholeAndWrittenCapped)
{
    // Only three sections, without version head or user section: they are fed straight to the
    // archivers and no manager is involved. The names "nil" and "East 1" match what SetUp put in
    // play, because ChatHistory() looks up the current role and server.
    BinaryWriter w;
    w.WriteInt32(1);
    w.WriteString("nil");
    w.WriteInt32(1);
    w.WriteString("East 1");
    w.WriteInt32(14);
    for (int i = 1; i <= 14; ++i)
    {
        Counted(w, "line " + std::to_string(i));
    }
    // Every device setting absent, no role settings.
    for (int i = 0; i < 27; ++i)
    {
        w.WriteInt32(0);
    }
    w.WriteInt32(1);
    w.WriteString("nil");
    w.WriteInt32(22);
    for (int i = 1; i <= 22; ++i)
    {
        Counted(w, "/c" + std::to_string(i));
    }
    w.WriteInt32(1);
    w.WriteString("k");
    w.WriteInt32(12);
    for (uint32_t i = 1; i <= 12; ++i)
    {
        FriendChatMessage(w, 1, "a", 2, "b", "m", i);
    }
    w.WriteString("");
    // The three sections read one after another from the same bytes.
    struct Sections
    {
        // Read takes the sections in the order they were written, and the check for no bytes left
        // also proves the 27 zeros above right. The same struct serves the second round with new,
        // empty archivers.
        SaveRecordArchiver settings;
        CommandArchiver commands;
        FriendChatRecordArchiver friends;
        void Read(BinaryReader& from)
        {
            settings.SetArchiver(from);
            commands.SetArchiver(from);
            friends.SetArchiver(from);
            EXPECT_EQ(from.Remaining(), 0U);
        }
    };
    BinaryReader reader(w.Bytes());
    Sections read;
    read.Read(reader);
    // Bound by reference, so the names stand for the archivers inside the struct and not for
    // copies.
    auto& [settings, commands, friends] = read;
    ASSERT_NE(settings.ChatHistory(), nullptr);
    EXPECT_EQ(settings.ChatHistory()->size(), 14U);
    EXPECT_EQ(settings.ChatHistory()->front(), "line 1");
    ASSERT_NE(commands.Find("nil"), nullptr);
    EXPECT_EQ(commands.Find("nil")->size(), 22U);
    EXPECT_EQ(commands.Find("nil")->back(), "/c22");
    ASSERT_NE(friends.ChatRecord("k"), nullptr);
    EXPECT_EQ(friends.ChatRecord("k")->size(), 12U);
    EXPECT_EQ(friends.ChatRecord("k")->front()->send_time, 1U);

    BinaryWriter written;
    // Written in the order in which Sections::Read takes them. This is where the caps come in; the
    // lists in memory keep their full length.
    settings.GetArchiver(written);
    commands.GetArchiver(written);
    friends.GetArchiver(written);
    BinaryReader again(written.Bytes());
    Sections readAgain;
    readAgain.Read(again);
    auto& [settingsAgain, commandsAgain, friendsAgain] = readAgain;
    ASSERT_NE(settingsAgain.ChatHistory(), nullptr);
    EXPECT_EQ(settingsAgain.ChatHistory()->size(), 12U);
    EXPECT_EQ(settingsAgain.ChatHistory()->front(), "line 3");
    ASSERT_NE(commandsAgain.Find("nil"), nullptr);
    EXPECT_EQ(commandsAgain.Find("nil")->size(), 20U);
    EXPECT_EQ(commandsAgain.Find("nil")->back(), "/c20");
    ASSERT_NE(friendsAgain.ChatRecord("k"), nullptr);
    EXPECT_EQ(friendsAgain.ChatRecord("k")->size(), 10U);
    EXPECT_EQ(friendsAgain.ChatRecord("k")->front()->send_time, 3U);
}

TEST_F(SaveRecordArchiverTest, TheFuzzSeedIsTheFixture)
{
    // A seed file that cannot be opened gives no bytes and fails the comparison. A change to any
    // of the four small sections of the fixture changes SmallSections too, and the seed has to be
    // written anew with it.
    std::ifstream in(fs::path(CORVA_SOURCE_DIR) / "fuzz/corpus/archive_settings/fixture.bin",
                     std::ios::binary);
    // Stream buffer iterators take the bytes as they are, whereas formatted reading would skip
    // those that look like white space.
    const Bytes seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(seed, SmallSections());
}

} // namespace
