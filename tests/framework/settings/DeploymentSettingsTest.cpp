#include "framework/settings/DeploymentSettings.h"
#include "framework/base/ClassState.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/download/DownloadSettings.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{

using CorvaFramework::ConfigDefine;
using CorvaFramework::DeploymentSettings;

class DeploymentSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    void TearDown() override { CorvaFramework::ClassState::ResetAll(); }

    std::string Folder(const char* name)
    {
        const auto folder = m_root.Path() / name;
        std::filesystem::create_directories(folder);
        return folder.string();
    }
    static void Write(const std::string& folder, const std::string& text)
    {
        std::ofstream(std::filesystem::path(folder) / "deployment.settings", std::ios::binary) << text;
    }

    CorvaTest::TempFolder m_root{"corva-settings"};
    CorvaTest::CDebugCapture m_log;
};

TEST_F(DeploymentSettingsTest, PersistentFileOverridesPackagedFileKeyByKey)
{
    const std::string packaged = Folder("packaged");
    const std::string persistent = Folder("persistent");
    Write(packaged,
          "\xEF\xBB\xBF# shipped\nserver.host = a.example\nserver.port=7000\nurl = http://x/?a=b\n");
    Write(persistent, "  # local\r\nserver.port = 7100\r\n\r\n");
    DeploymentSettings::Load(packaged, persistent);

    EXPECT_EQ(DeploymentSettings::GetString("server.host", "none"), "a.example");
    EXPECT_EQ(DeploymentSettings::GetInt("server.port", 0), 7100);
    EXPECT_EQ(DeploymentSettings::GetString("url", ""), "http://x/?a=b"); // only the first "=" splits
    EXPECT_FALSE(DeploymentSettings::Has("# shipped"));
    EXPECT_EQ(DeploymentSettings::GetString("missing", "default"), "default");
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(DeploymentSettingsTest, TypedGettersFallBackToTheirDefaults)
{
    const std::string folder = Folder("p");
    Write(folder, "n = 12x\nyes = TRUE\none = 1\nzero = 0\nword = maybe\n");
    DeploymentSettings::Load(folder, "");

    EXPECT_EQ(DeploymentSettings::GetInt("n", 5), 5);
    EXPECT_TRUE(DeploymentSettings::GetBool("yes", false));
    EXPECT_TRUE(DeploymentSettings::GetBool("one", false));
    EXPECT_FALSE(DeploymentSettings::GetBool("zero", true));
    EXPECT_TRUE(DeploymentSettings::GetBool("word", true));
    EXPECT_TRUE(DeploymentSettings::GetBool("absent", true));
    EXPECT_TRUE(m_log.Contains("n is not a 32-bit integer"));
    EXPECT_FALSE(m_log.Contains("12x")); // the value itself is never logged
}

// Settings are read at every use: a bad value warns once per load, whichever getter reads it how often.
TEST_F(DeploymentSettingsTest, AnUnusableValueWarnsOncePerLoadHoweverOftenItIsRead)
{
    const std::string folder = Folder("p");
    Write(folder, "download.max.bytes = abc\nn = 12x\nflag = maybe\nzero = 0\nnegative = -4\n"
                  "wide = 4294967296\nnarrow = 4294967296\nok = 42\n");
    const struct
    {
        const char* key;
        std::function<int64_t()> read;
        int64_t expected;
        bool warns;
    } cases[] = {
        {"download.max.bytes", [] { return CorvaFramework::DownloadSettings::MaxBodyBytes(); }, 1073741824,
         true},
        {"download.max.bytes", [] { return DeploymentSettings::GetPositive("download.max.bytes", 3); }, 3,
         true},
        {"n", [] { return int64_t{DeploymentSettings::GetInt("n", 5)}; }, 5, true},
        {"flag", [] { return int64_t{DeploymentSettings::GetBool("flag", true)}; }, 1, true},
        {"zero", [] { return DeploymentSettings::GetPositive("zero", 9); }, 9, true},
        {"negative", [] { return DeploymentSettings::GetPositive("negative", 9); }, 9, true},
        {"wide", [] { return DeploymentSettings::GetPositive("wide", 9); }, 4294967296, false},
        {"narrow", [] { return DeploymentSettings::GetPositive("narrow", 9, INT32_MAX); }, 9, true},
        {"ok", [] { return DeploymentSettings::GetPositive("ok", 9); }, 42, false},
        {"absent", [] { return DeploymentSettings::GetPositive("absent", 9); }, 9, false},
    };
    const auto warnings = [this](const std::string& key)
    {
        const auto texts = m_log.Texts();
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& line)
                             { return line.starts_with("deployment.settings: " + key + " is not"); });
    };
    for (int load = 0; load < 2; ++load)
    {
        m_log.Clear();
        DeploymentSettings::Load(folder, "");
        for (const auto& c : cases)
        {
            for (int read = 0; read < 10; ++read)
            {
                EXPECT_EQ(c.read(), c.expected) << c.key;
            }
        }
        for (const auto& c : cases)
        {
            EXPECT_EQ(warnings(c.key), c.warns ? 1 : 0) << c.key << " after load " << load;
        }
    }
    EXPECT_FALSE(m_log.Contains("abc"));
}

TEST_F(DeploymentSettingsTest, MalformedLinesAreSkippedByLineNumberAndHugeFilesRefused)
{
    const std::string packaged = Folder("packaged");
    const std::string persistent = Folder("persistent");
    Write(packaged, "good = 1\nsecretline-without-equals\n = orphan\n");
    Write(persistent, std::string(DeploymentSettings::MaxFileBytes + 1, '#'));
    DeploymentSettings::Load(packaged, persistent);

    EXPECT_EQ(DeploymentSettings::GetInt("good", 0), 1);
    const auto errors = m_log.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("line 2"), std::string::npos);
    EXPECT_NE(errors[1].find("line 3"), std::string::npos);
    EXPECT_NE(errors[2].find("larger than"), std::string::npos);
    EXPECT_FALSE(m_log.Contains("secretline"));
}

TEST_F(DeploymentSettingsTest, SecretAndUnreadValuesNeverReachLogsOrDumps)
{
    const std::string folder = Folder("p");
    Write(folder, "table.cipher.key = k-from-file\nplain = visible\nunread = hidden-too\n");
    DeploymentSettings::Load(folder, "");

    EXPECT_EQ(ConfigDefine::CFGFILE_KEY(), "k-from-file");
    EXPECT_EQ(ConfigDefine::CFGFILE_IV(), "Tn8cWq2Lm+Hs5Ve0Xa3KpB=="); // the shipped default
    EXPECT_EQ(DeploymentSettings::GetString("plain", ""), "visible");
    // Reading a secret key through a public getter later does not unmask it.
    EXPECT_EQ(DeploymentSettings::GetString("table.cipher.key", ""), "k-from-file");

    EXPECT_EQ(DeploymentSettings::Dump(), "plain=visible\ntable.cipher.key=***\nunread=***\n");
    for (const std::string& line : m_log.Texts())
    {
        EXPECT_EQ(line.find("k-from-file"), std::string::npos) << line;
        EXPECT_EQ(line.find("hidden-too"), std::string::npos) << line;
    }
}

TEST_F(DeploymentSettingsTest, ResetAndReloadStartAfresh)
{
    const std::string folder = Folder("p");
    Write(folder, "a = 1\n");
    DeploymentSettings::Load(folder, "");
    ASSERT_TRUE(DeploymentSettings::Has("a"));

    CorvaFramework::ClassState::ResetAll();
    EXPECT_FALSE(DeploymentSettings::Has("a"));

    DeploymentSettings::Load(folder, "");
    Write(folder, "b = 2\n");
    DeploymentSettings::Load(folder, "");
    EXPECT_FALSE(DeploymentSettings::Has("a"));
    EXPECT_TRUE(DeploymentSettings::Has("b"));
}

} // namespace
