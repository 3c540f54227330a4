// The login data of the run: role summaries, the operator key (a secret that never reaches the log)
// and the anti-addiction requests against the loopback HTTP peer.

#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/crypto/TableCipher.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/TextEncoding.h"
#include "game/app/GameDataManager.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/launcher.h"
#include "tables/settings_framework.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::CDebug;

// The tests encrypt this text, sign with it and then search the captured log for it. It has to be
// a text that no ordinary log line contains, or the checks for its absence would fail without a
// leak.
constexpr const char* kSecret = "op-Secret-42";

// Every CDebug line, from any thread.
class LogLines : public CorvaTest::CDebugCapture
{
public:
    // Joins the captured lines into one text, so that a failed expectation can print the whole log
    // of the test.
    std::string All() const
    {
        std::string all;
        for (const std::string& line : Texts())
        {
            all += line + "\n";
        }
        return all;
    }
};

// The declared size and the bytes held are set independently, so an answer can claim fewer or more
// bytes than it has. With a 16-byte cipher, size 16 and extra 5 the key field holds 21 bytes, of
// which 16 are declared. The size is narrowed to 16 bits, so it has to stay below 65536.
NetworkProtocol::AgentKeyAck AckOf(const std::vector<uint8_t>& cipher, size_t size, size_t extra = 0)
{
    NetworkProtocol::AgentKeyAck ack;
    ack.key = cipher;
    ack.key.insert(ack.key.end(), extra, 0xAB);
    ack.size = static_cast<uint16_t>(size);
    return ack;
}

std::vector<uint8_t> Plain(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The row goes into a process-wide pool and outlives the calling test unless the pool is cleared,
// which the fixture's TearDown does.
void AddConfig(const std::string& id, const std::string& value)
{
    auto row = std::make_shared<FrameworkGlobalConfig>();
    row->ID = id;
    row->Value = value;
    FrameworkGlobalConfigDataPool::Instance().Add(id, row);
}

// The texts passed in are plain ASCII, so the choice of text encoding plays no part in the
// expected digest.
std::string UpperMd5(const std::string& text)
{
    return CorvaFramework::CryptoUtility::MD5Encrypt(text);
}

class GameDataManagerTest : public CorvaTest::EngineTest
{
protected:
    // Without this, an address configured by one test would still be found by the next, and the
    // test that expects it to be missing would fail.
    void TearDown() override
    {
        FrameworkGlobalConfigDataPool::Instance().Clear();
        CorvaTest::EngineTest::TearDown();
    }
    // This is the process-wide instance, not one made for each test. The tests that begin without
    // a key or a role list count on finding neither in it.
    GameDataManager& data = GameDataManager::Instance();
};

TEST_F(GameDataManagerTest, OperatorKeyIsDecipheredAndNeverLogged)
{
    CorvaFramework::ReceivedValueLine::ForgetAll();
    LogLines log;
    // No key pair is named here, so Encrypt takes its default pair, which is also what the manager
    // deciphers with while no deployment setting replaces it.
    const std::vector<uint8_t> cipher = CorvaFramework::TableCipher::Encrypt(Plain(kSecret));
    // Only the first `size` bytes are the key.
    data.OnRecv_AgentKeyAck(AckOf(cipher, cipher.size(), 5));
    EXPECT_EQ(data.ServerSecretKey, kSecret);
    EXPECT_FALSE(log.Contains("警告！当前服务器的Key为空！"));

    // A size beyond the bytes sent, or bytes of another key: dropped with one line, the key of the
    // last good answer stays.
    data.OnRecv_AgentKeyAck(AckOf(cipher, cipher.size() + 1));
    EXPECT_EQ(data.ServerSecretKey, kSecret);
    EXPECT_TRUE(log.Contains("AgentKeyAck dropped"));
    // The same plain text under another pair gives a cipher of the same length, so cipher.size()
    // fits and the size check passes. It is the deciphering that fails, which is why a different
    // log text is expected.
    data.OnRecv_AgentKeyAck(
        AckOf(CorvaFramework::TableCipher::Encrypt(Plain(kSecret), "other", "pair"), cipher.size()));
    EXPECT_EQ(data.ServerSecretKey, kSecret);
    EXPECT_TRUE(log.Contains("decryptByAES error"));
    // A dropped answer must not look like an empty key: the warning belongs to an answer that
    // deciphers well and holds no text.
    EXPECT_FALSE(log.Contains("警告！当前服务器的Key为空！"));

    // The key's bytes are read as UTF-8 text: a byte that begins no character is U+FFFD.
    const std::vector<uint8_t> illFormed =
        CorvaFramework::TableCipher::Encrypt(std::vector<uint8_t>{'k', 0xFF, 0xE4, 0xB8, 0xAD});
    data.OnRecv_AgentKeyAck(AckOf(illFormed, illFormed.size()));
    // The first byte stays k, 0xFF becomes U+FFFD, and 0xE4 0xB8 0xAD together decode to U+4E2D.
    // One bad byte therefore costs one replacement character and decoding resumes right after it.
    EXPECT_EQ(data.ServerSecretKey, "k\uFFFD\u4E2D");

    // An empty key replaces the last one, with the warning.
    const std::vector<uint8_t> empty = CorvaFramework::TableCipher::Encrypt(Plain(""));
    data.OnRecv_AgentKeyAck(AckOf(empty, empty.size()));
    EXPECT_EQ(data.ServerSecretKey, "");
    EXPECT_TRUE(log.Contains("警告！当前服务器的Key为空！"));
    // Checked last, so that it covers the accepted, the dropped and the replaced keys alike.
    EXPECT_FALSE(log.Contains(kSecret)) << log.All();
}

TEST_F(GameDataManagerTest, OperatorKeyPairIsADeploymentSetting)
{
    CorvaTest::TempFolder folder;
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before Load reads it.
    std::ofstream(folder.Path() / "deployment.settings") << "agent.key.aes.key = deploy-key\n"
                                                            "agent.key.aes.iv = deploy-iv\n";
    CorvaFramework::DeploymentSettings::Load(folder.Path().string(), "");
    // Encrypted under the configured pair, so the key comes out right only if the manager takes
    // both values from the settings. With the default pair the answer would be dropped.
    const auto cipher = CorvaFramework::TableCipher::Encrypt(Plain(kSecret), "deploy-key", "deploy-iv");
    data.OnRecv_AgentKeyAck(AckOf(cipher, cipher.size()));
    EXPECT_EQ(data.ServerSecretKey, kSecret);
}

// Without the key or either configured address nothing is sent.
TEST_F(GameDataManagerTest, AntiAddictionNeedsTheKeyAndBothAddresses)
{
    LogLines log;
    // Each step below supplies just the item the previous call lacked, so every refusal has one
    // new cause: first the key, then the main address, then the address of the operation.
    EXPECT_FALSE(data.RequestFangchenmi(0, "hero", "", ""));
    EXPECT_TRUE(log.Contains("请在账号登陆后再使用此接口！当前不存在运营商Key数据！"));
    data.ServerSecretKey = kSecret;
    EXPECT_FALSE(data.RequestFangchenmi(0, "hero", "", ""));
    EXPECT_TRUE(log.Contains("FangchenmiMainURL 配置不存在"));
    AddConfig("FangchenmiMainURL", "http://127.0.0.1:1/");
    // The operation number is part of the row's id: type 3 needs a row FangchenmiURL3, and none is
    // added.
    EXPECT_FALSE(data.RequestFangchenmi(3, "hero", "", ""));
    EXPECT_TRUE(log.Contains("FangchenmiMainURL ACT 配置不存在,操作类型：3"));
    EXPECT_FALSE(log.Contains("发送了防沉迷请求"));
    EXPECT_FALSE(log.Contains(kSecret));
}

class AntiAddictionWebTest : public GameDataManagerTest
{
protected:
    AntiAddictionWebTest()
        : settings("download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() + "\n"),
          peer(site.Path().string()), modules(harness)
    {
        // The bus exists once the kernel modules have started, so the handler is registered in the
        // constructor body. The message carries the operation type in place 0 and the answer text
        // in place 1.
        CorvaFramework::Modules::Message()->Register(
            GM::FangchenmiRet,
            CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& m)
                                      { answers.emplace_back(m.Get<int32_t>(0), m.Get<std::string>(1)); }));
        // The peer's echo page answers with the method, path, query and body it received, so the
        // tests can read the request back from the answer.
        AddConfig("FangchenmiMainURL", peer.HttpsBase() + "echo");
        AddConfig("FangchenmiURL0", "op=query");
        AddConfig("FangchenmiURL1", "op=register");
        AddConfig("FangchenmiURL2", "op=other");
        data.ServerSecretKey = kSecret;
        data.SetAreaID(12);
    }
    // Sends, waits for the answer on its worker, then delivers the bus message in a frame.
    std::pair<int32_t, std::string> Ask(int32_t type, const std::string& name = "",
                                        const std::string& id = "", const std::string& user = "hero")
    {
        LogLines log;
        answers.clear();
        // Read before the request goes out. An answer handed over before the wait begins then
        // still counts as new; a count read afterwards could include it, and the wait would run to
        // its bound.
        const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
        EXPECT_TRUE(data.RequestFangchenmi(type, user, name, id));
        // The bound only fails a hang.
        EXPECT_TRUE(CorvaFramework::MainThreadHandOver::WaitBeyond(seen, CorvaTest::kSoon)) << log.All();
        EXPECT_TRUE(RunUntil([this] { return !answers.empty(); }, 5)) << log.All();
        EXPECT_FALSE(log.Contains(kSecret));
        // The answer is logged at test level only.
        EXPECT_FALSE(log.Contains("收到放沉迷数据")) << log.All();
        // The expectations above don't end the function, so after a failure the list may be empty,
        // and front() on an empty vector is undefined.
        return answers.empty() ? std::pair<int32_t, std::string>{} : answers.front();
    }

    // Members are built in this order: the certificate setting is in place before the modules
    // start, and the folder exists before the peer that serves it. They are destroyed in reverse,
    // so the modules stop before the peer goes.
    DownloadTest::Settings settings;
    CorvaTest::TempFolder site;
    CorvaTest::HttpPeer peer;
    CorvaTest::StartedKernelModules modules;
    std::vector<std::pair<int32_t, std::string>> answers;
};

TEST_F(AntiAddictionWebTest, QueryIsSignedOverThePlainNameAndItsAnswerReachesTheScripts)
{
    const auto [type, answer] = Ask(0, "", "", "he&ro");
    EXPECT_EQ(type, 0);
    // The empty query shows that the parameters travel in the POST body and not in the address.
    EXPECT_NE(answer.find("method POST\npath /echo\nquery \n"), std::string::npos) << answer;
    // The sign covers the raw account name, the area id and the key, joined without separators,
    // here he&ro12 and then the key. The body carries the name as he%26ro; signing that form would
    // give another digest.
    EXPECT_NE(answer.find("body op=query&username=he%26ro&sid=12&sign=" +
                          UpperMd5(std::string("he&ro12") + kSecret)),
              std::string::npos)
        << answer;
}

TEST_F(AntiAddictionWebTest, RegistrationSignsAndEscapesInGbk)
{
    const std::string name = "张三";
    const auto [type, answer] = Ask(1, name, "110101");
    EXPECT_EQ(type, 1);
    // The signed text is account, area id, identity number and key: hero, 12, 110101, then the
    // key. The person's name is sent but not signed.
    const auto gbk = CorvaFramework::TextEncoding::GB2312().GetBytes("hero12110101" + std::string(kSecret));
    std::string sign = CorvaFramework::CryptoUtility::LowerHex(CorvaFramework::CryptoUtility::Md5(gbk));
    for (char& c : sign)
    {
        // The sign is sent in upper case while LowerHex gives lower case. The cast to unsigned
        // char is needed because toupper is undefined for negative values.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // In GB2312 each of the two characters takes two bytes, so the name becomes four escaped
    // bytes, where UTF-8 would give six.
    const std::string escaped = CorvaFramework::WebRequestModule::UrlEncode(name, "gb2312").value();
    EXPECT_NE(answer.find("body op=register&username=hero&sid=12&truename=" + escaped +
                          "&idcardnumber=110101&sign=" + sign),
              std::string::npos)
        << answer;
    // Neither the person's data nor the account name is in a request line.
    for (const std::string& line : peer.RequestLog())
    {
        for (const std::string& secret : {std::string("hero"), std::string("110101"), escaped})
        {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

TEST_F(AntiAddictionWebTest, PlainHttpIsRefusedAndNothingIsSent)
{
    LogLines log;
    // The constructor configured the https address, so the rows are replaced. The operation's row
    // has to be added again, or the request would be refused for the missing row and not for its
    // scheme.
    FrameworkGlobalConfigDataPool::Instance().Clear();
    AddConfig("FangchenmiMainURL", peer.HttpBase() + "echo");
    AddConfig("FangchenmiURL1", "op=register");
    // Called directly and not through Ask, which would wait for an answer that doesn't come.
    EXPECT_FALSE(data.RequestFangchenmi(1, "hero", "张三", "110101"));
    EXPECT_TRUE(log.Contains("refused an address that is not https: " + peer.HttpBase() + "echo"))
        << log.All();
    EXPECT_FALSE(log.Contains("发送了防沉迷请求"));
    EXPECT_TRUE(peer.RequestLog().empty());
}

// Another operation type goes out with an empty parameter text to the bare base address.
TEST_F(AntiAddictionWebTest, OtherOperationSendsNoParameters)
{
    const auto [type, answer] = Ask(2);
    EXPECT_EQ(type, 2);
    EXPECT_NE(answer.find("path /echo\nquery \n"), std::string::npos) << answer;
    // The configured op=other isn't sent. The row is still needed, since a type without one is
    // refused.
    EXPECT_NE(answer.find("body \n"), std::string::npos) << answer;
}

TEST_F(GameDataManagerTest, RoleSummariesAreCopiedAndFound)
{
    NetworkProtocol::ROLE_BRIEF_INFO wire;
    wire.guid = 77;
    wire.name = "Alia";
    wire.roleid = 3;
    wire.dye = NetworkProtocol::DYE_INFO::Create();
    wire.dye->color_plan1 = 3;
    wire.dye->color_plan2 = 7;
    wire.weapon_effect = "glow";
    const auto brief = GameDataManager::GetRole_Brief_Info(wire);
    ASSERT_NE(brief->dye, nullptr);
    EXPECT_EQ(brief->dye->color_plan1, 3u);
    EXPECT_EQ(brief->dye->color_plan2, 7u);
    // The source is changed after the copy, which would show through if both summaries shared one
    // dye record.
    wire.dye->color_plan1 = 9;
    EXPECT_EQ(brief->dye->color_plan1, 3u); // its own record
    EXPECT_EQ(brief->weapon_effect, "glow");

    EXPECT_EQ(data.FindRoleBriefByID(77), nullptr); // no list yet
    data.RoleBriefInfos = std::vector<GameDataManager::RoleBrief>{brief};
    // Pointers are compared, so the search has to return the stored summary itself and not a copy.
    EXPECT_EQ(data.FindRoleBriefByID(77), brief);
    EXPECT_EQ(data.FindRoleBriefInfoByName("Alia"), brief);
    EXPECT_EQ(data.FindRoleBriefInfoByName("Bo"), nullptr);

    auto man = std::make_shared<role>();
    man->Id = 3;
    man->Level = 1;
    man->Sex = 1;
    roleDataPool::Instance().Add(3, 1, man);
    EXPECT_TRUE(GameDataManager::IsMan(3));
    // A role id without a table row gives false and no failure.
    EXPECT_FALSE(GameDataManager::IsMan(4));
    // The fixture's own TearDown clears just the configuration rows, so the role table is cleared
    // here.
    roleDataPool::Instance().Clear();
}

TEST_F(GameDataManagerTest, AreaZeroLeavesTheBootEntry)
{
    BootConfigDataPool::Instance().GetBoot(-1, true);
    data.SetAreaID(5);
    EXPECT_EQ(BootConfigDataPool::Instance().GetAreaID(), 5);
    // The value 5 reached both the manager and the boot entry. Zero changes the manager's own
    // value alone, so the entry keeps 5.
    data.SetAreaID(0);
    EXPECT_EQ(data.AreaID(), 0u);
    EXPECT_EQ(BootConfigDataPool::Instance().GetAreaID(), 5);
    BootConfigDataPool::Instance().Clear();
}

} // namespace
