// Every section of the device archive writes back what it read: read, written, read again and written
// again gives the same bytes and the same values, and what cannot be written back unchanged is refused
// at read, the stored file kept as it was.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "game/archive/ArchiveSection.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/ChannelDataArchiver.h"
#include "game/archive/CommandArchiver.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/archive/LocalArchiver.h"
#include "game/archive/UserArchiver.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/game/archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;
using Bytes = std::vector<uint8_t>;
using Archivers = std::vector<std::unique_ptr<Archiver>>;
namespace fs = std::filesystem;

// The manager's sections, in its order.
Archivers Fresh()
{
    // The order is part of the format, because the sections follow each other without names. Other
    // helpers also rely on it: they cast index 0 to UserArchiver and index 4 to LocalArchiver
    // without a check.
    Archivers archivers;
    archivers.push_back(std::make_unique<UserArchiver>());
    archivers.push_back(std::make_unique<SaveRecordArchiver>());
    archivers.push_back(std::make_unique<CommandArchiver>());
    archivers.push_back(std::make_unique<FriendChatRecordArchiver>());
    archivers.push_back(std::make_unique<LocalArchiver>());
    archivers.push_back(std::make_unique<ChannelDataArchiver>());
    return archivers;
}

bool Read(Archivers& archivers, std::span<const uint8_t> bytes)
{
    // One reader serves all sections, so each starts where the one before it stopped. A section
    // that reads too much or too little shifts all that follow.
    BinaryReader reader(bytes);
    try
    {
        for (auto& archiver : archivers)
        {
            // SetArchiver fills the section from the reader; GetArchiver is the opposite direction
            // and writes it out.
            archiver->SetArchiver(reader);
        }
        return true;
    }
    catch (const std::exception&)
    {
        // The sections before the failing one keep what they read, so after false the archivers
        // are partly filled and should not be compared.
        return false;
    }
}

Bytes Write(Archivers& archivers)
{
    BinaryWriter writer;
    for (auto& archiver : archivers)
    {
        archiver->GetArchiver(writer);
    }
    return writer.TakeBytes();
}

// What the game can see of the sections: the user archive's answers, every other section's bytes.
std::vector<std::string> Values(Archivers& archivers)
{
    auto& user = static_cast<UserArchiver&>(*archivers[0]);
    std::vector<std::string> values = {user.GetAccount(),    user.GetPassword(),   user.GetToggle(),
                                       user.GetLoginType(),  user.GetGroupID(),    user.GetServerName(),
                                       user.GetRoleName(),   user.GetRoleSchool(), user.GetRoleGuid(),
                                       user.GetServerInfo().value_or("(none)")};
    for (const std::string& account : user.GetAccounts())
    {
        values.push_back("account " + account);
    }
    // An absent list and an empty one give the same values. value_or returns the vector by value,
    // and the loop keeps it alive.
    for (const SaveServerListInfo& server : user.GetLastLoginServerList().value_or(std::vector<SaveServerListInfo>{}))
    {
        values.push_back("server " + server.serverName + " " + server.groupId + " " +
                         std::to_string(server.saveTime));
    }
    // Starts at 1 because the user section at 0 was already taken through its getters.
    for (size_t i = 1; i < archivers.size(); ++i)
    {
        BinaryWriter writer;
        archivers[i]->GetArchiver(writer);
        // Built from a range, not from a C string, so zero bytes inside a section do not cut it
        // short.
        values.emplace_back(writer.Bytes().begin(), writer.Bytes().end());
    }
    return values;
}

Bytes Cipher(const std::string& password)
{
    using CorvaFramework::CryptoUtility;
    // The same key and vector as the client's own, so UserArchiver can decipher a password block
    // made here.
    return CryptoUtility::AESEncryptData(Bytes(password.begin(), password.end()), CryptoUtility::Key(),
                                         CryptoUtility::IvKey());
}

// A user section with the given last-login entries (key, written length, name), every other section
// empty.
Bytes WithServers(const std::vector<std::tuple<std::string, int32_t, std::string>>& servers)
{
    BinaryWriter writer;
    // The section is written by hand, in the order UserArchiver reads it: one account with its
    // password, the current account and password, then eight counted texts. Writing by hand allows
    // server entries that the archiver would not produce itself.
    writer.WriteInt32(1);
    writer.WriteString("sample");
    ArchiveSection::WriteBlock(writer, Cipher("pw"));
    ArchiveSection::WriteCounted(writer, "sample");
    ArchiveSection::WriteBlock(writer, Cipher("pw"));
    for (const char* field : {"0", "true", "3", "East", "12", "Alia", "1", "42"})
    {
        ArchiveSection::WriteCounted(writer, field);
    }
    // The count includes the entries of length 0, which still take up a key and a length.
    writer.WriteInt32(static_cast<int32_t>(servers.size()));
    for (const auto& [key, length, name] : servers)
    {
        writer.WriteString(key);
        writer.WriteInt32(length);
        // An entry of length 0 ends after its length, so {"gone", 0, ""} has no name, group or
        // time. The reader must skip the same fields, or the next entry would be read from the
        // wrong place.
        if (length > 0)
        {
            // The name carries its own length, so the number before it may disagree: {"", 5,
            // "West"} announces 5 for four letters.
            writer.WriteString(name);
            writer.WriteString("3");
            writer.WriteInt64(77);
        }
    }
    Archivers rest = Fresh();
    // The user section is already in the writer, so only the other five are written from fresh
    // archivers.
    rest.erase(rest.begin());
    const Bytes tail = Write(rest);
    Bytes bytes = writer.TakeBytes();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// A played device: accounts (one without a password), the last game, servers and local values.
Bytes Played()
{
    Archivers archivers = Fresh();
    auto& user = static_cast<UserArchiver&>(*archivers[0]);
    int64_t now = 100;
    // A counter in place of the real time makes the bytes the same in every run. It refers to a
    // local variable, so the clock must not be used after this function returns; the archivers end
    // with it.
    user.SetClock([&now] { return now++; });
    for (const char* account : {"first", "second"})
    {
        user.SetData("account", account);
    }
    // The current account is chosen before the password is set, so the password belongs to
    // "second" and "first" stays without one.
    user.SetData("current", "second");
    user.SetData("pwd", "s3cr3t");
    for (const char* name : {"groupID", "serverName", "areaID", "roleName", "roleSchool", "roleGuid"})
    {
        // Each field gets a value of its own, so two fields swapped on the way would show.
        user.SetData(name, std::string("v-") + name);
    }
    user.SetData("loginType", "2");
    user.AddLastLoginServerList("East", "3");
    // Two characters but six bytes in UTF-8, which tells a length in bytes from one in characters.
    user.AddLastLoginServerList("西方", "4");
    auto& local = static_cast<LocalArchiver&>(*archivers[4]);
    local.SetString("digest", "abc");
    local.SetString("1_42_ClothID", "17");
    return Write(archivers);
}

Bytes FuzzFind(const char* name)
{
    // A file that cannot be opened gives an empty vector, which the test's check for empty bytes
    // reports instead of passing it off as a refused archive.
    std::ifstream in(fs::path(CORVA_SOURCE_DIR) / "fuzz/corpus/archive_sections" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ArchiveRoundTripTest : public CorvaTest::EngineTest
{
};

TEST_F(ArchiveRoundTripTest, WhatIsReadWritesBackTheSameAndWhatCannotIsRefused)
{
    Archivers empty = Fresh();
    // A text that is not UTF-8 reads as its replacement form; a count that is not the text's length
    // reads as the text.
    Bytes damagedText = WithServers({{"East", 9, "East"}});
    // The leading 4 is the text's length byte, and 0xFF never occurs in valid UTF-8. Both patterns
    // are five bytes long, so the replacement moves nothing behind it.
    const Bytes role = {4, 'A', 0xFF, 'i', 'a'};
    const Bytes alia = {4, 'A', 'l', 'i', 'a'};
    auto at = std::search(damagedText.begin(), damagedText.end(), alia.begin(), alia.end());
    ASSERT_NE(at, damagedText.end());
    std::copy(role.begin(), role.end(), at);
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool read;
    };
    // What decides is the name: an empty key or a wrong length beside a name still reads, but a
    // length above 0 with an empty name is refused.
    const std::vector<Case> cases = {
        {"fresh sections", Write(empty), true},
        {"a played device", Played(), true},
        {"named and skipped servers", WithServers({{"East", 4, "East"}, {"gone", 0, ""}, {"", 5, "West"}}), true},
        {"a damaged text and a wrong count", damagedText, true},
        {"a server entry with a length and no name", WithServers({{"East", 4, "East"}, {"x", 3, ""}}), false},
        {"the fuzz find", FuzzFind("nameless-server-entry.bin"), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        Archivers first = Fresh();
        ASSERT_EQ(Read(first, c.bytes), c.read);
        if (!c.read)
        {
            continue;
        }
        // This first output is the reference, not the input bytes: a wrong count or a damaged text
        // is put into its regular form by the first read, and only from then on must the bytes
        // stay the same.
        const Bytes written = Write(first);
        Archivers second = Fresh();
        ASSERT_TRUE(Read(second, written));
        // Equal bytes alone would not reveal a value lost in the first write, since both outputs
        // would lack it.
        EXPECT_EQ(Values(second), Values(first));
        EXPECT_EQ(Write(second), written);
    }
}

// A played device saved and started again answers what it saved.
TEST_F(ArchiveRoundTripTest, ASecondStartReadsTheValuesTheFirstSaved)
{
    const Bytes played = Played();
    BinaryWriter plain;
    // The plain archive is a four-byte version head, here 6, followed by the sections.
    plain.WriteInt32(6);
    plain.WriteBytes(played);
    ArchiveTest::WriteFile(ArchiveTest::ArchivePath(), ArchiveTest::Pack(plain.TakeBytes()));
    Archivers expected = Fresh();
    ASSERT_TRUE(Read(expected, played));

    auto first = std::make_unique<ArchiverManager>();
    first->Initialization();
    first->Load();
    // Saving replaces the hand-made file, so the second manager loads what the first one wrote.
    first->Save();
    auto second = std::make_unique<ArchiverManager>();
    second->Initialization();
    second->Load();
    const Bytes saved = ArchiveTest::Unpack(ArchiveTest::ReadFile(ArchiveTest::ArchivePath()));
    Archivers reread = Fresh();
    // Skips the four bytes of the version head, which the sections do not read. The span only
    // points into saved, so saved has to stay alive during the read.
    ASSERT_TRUE(Read(reread, std::span<const uint8_t>(saved).subspan(4)));
    EXPECT_EQ(Values(reread), Values(expected));
    EXPECT_EQ(second->Get<UserArchiver>()->GetRoleName(), "v-roleName");
    EXPECT_EQ(second->Get<UserArchiver>()->GetPassword(), "s3cr3t");
    EXPECT_EQ(second->LocalData()->GetString("1_42_ClothID"), "17");
}

// A file whose user section cannot be written back is refused with one line naming the section, and
// the file is set aside unchanged instead of being overwritten by a lossy save.
TEST_F(ArchiveRoundTripTest, ASectionThatCannotBeWrittenBackKeepsTheFileUntouched)
{
    BinaryWriter plain;
    plain.WriteInt32(6);
    plain.WriteBytes(WithServers({{"x", 3, ""}}));
    const Bytes file = ArchiveTest::Pack(plain.TakeBytes());
    ArchiveTest::WriteFile(ArchiveTest::ArchivePath(), file);
    // The capture has to exist before Load, which is where the refusal is logged.
    CorvaTest::CDebugCapture log;
    auto manager = std::make_unique<ArchiverManager>();
    manager->Initialization();
    manager->Load();
    // The section holds "Alia" ahead of the bad server entry, so "nil" shows that the fields
    // already read went back to their defaults.
    EXPECT_EQ(manager->Get<UserArchiver>()->GetRoleName(), "nil");
    int naming = 0;
    for (const std::string& line : log.Errors())
    {
        // Counts the lines, so that a refusal reported twice fails as well as one not reported.
        naming += line.find("section UserArchiver") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(naming, 1);
    const fs::path aside = ArchiveTest::ArchivePath().string() + ArchiverManager::SetAsideSuffix;
    EXPECT_EQ(ArchiveTest::ReadFile(aside), file);
    // A save after the refusal must leave the file set aside as it is.
    manager->Save();
    EXPECT_EQ(ArchiveTest::ReadFile(aside), file);
}

} // namespace
