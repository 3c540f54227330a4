/*
 * Checks what the preference store keeps between engine runs and how quality levels are clamped.
 * The preference tests start an engine on a temporary folder, set or read values through the
 * static Preferences calls, and then look at the store file or start a second engine on the same
 * folder. Some write the file by hand first, to see how damaged content is read. The quality test
 * stands apart and uses its own harness.
 */
#include "platform/engine/Preferences.h"
#include "platform/engine/QualitySettings.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/LogCapture.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// One run of the client: an engine on the test's persistent folder, which outlives the runs.
class PreferencesTest : public ::testing::Test
{
protected:
    // Preferences are reached through static calls, so a test that needs a second run first
    // destroys the earlier engine by closing an inner block.
    std::unique_ptr<EngineInstance> Run()
    {
        EngineOptions options;
        options.persistentDataPath = folder.Path() / "persistent";
        options.streamingAssetsPath = folder.Path() / "streaming";
        options.consoleLog = false;
        return std::make_unique<EngineInstance>(std::move(options));
    }
    std::filesystem::path StoreFile() const
    {
        return folder.Path() / "persistent" / std::string(Preferences::FileName);
    }
    void WriteStore(const std::string& text)
    {
        std::filesystem::create_directories(folder.Path() / "persistent");
        // Binary mode keeps line ends as given, so the tests control the exact bytes of the store.
        std::ofstream out(StoreFile(), std::ios::binary);
        out << text;
    }
    std::string ReadStore() const
    {
        std::ifstream in(StoreFile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Each test gets a new fixture and with it a new folder. Engines are locals of the test body,
    // so they are gone before the folder is.
    TempFolder folder{"corva-prefs"};
};

TEST_F(PreferencesTest, ValuesAreSeenAtOnceButReachTheNextRunOnlyThroughSave)
{
    {
        auto engine = Run();
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_EQ(Preferences::GetString("a", "fallback"), "fallback");
        Preferences::SetString("a", "one");
        Preferences::SetString("a", "two");
        Preferences::SetString("other", "x");
        EXPECT_EQ(Preferences::GetString("a"), "two");
        EXPECT_FALSE(std::filesystem::exists(StoreFile()));
        ASSERT_TRUE(Preferences::Save());
        // Ending the engine does not save: this value is lost when the block closes.
        Preferences::SetString("late", "y");
    }
    EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + ".tmp"));
    auto next = Run();
    EXPECT_EQ(Preferences::GetString("a"), "two");
    EXPECT_EQ(Preferences::GetString("other"), "x");
    EXPECT_FALSE(Preferences::HasKey("late")) << "set after the last save";
}

TEST_F(PreferencesTest, KeysAndValuesWithSeparatorsAndEscapesComeBackUnchanged)
{
    // The key holds the tab that parts key from value and the newline that ends an entry, so both
    // must be escaped in the file.
    const std::string key = "k\tey\n=";
    const std::string value = "line1\nline2\r\t\\end\\";
    {
        auto engine = Run();
        Preferences::SetString(key, value);
        Preferences::SetString("empty", "");
        ASSERT_TRUE(Preferences::Save());
    }
    auto next = Run();
    EXPECT_EQ(Preferences::GetString(key, "missing"), value);
    EXPECT_TRUE(Preferences::HasKey("empty"));
    EXPECT_EQ(Preferences::GetString("empty", "missing"), "");
}

TEST_F(PreferencesTest, UnreadableLinesAreDroppedWithOneErrorAndTheRestIsKept)
{
    // Three lines are bad: one without a tab, one with an unknown escape and one whose value ends
    // in a lone backslash. They share a single error.
    WriteStore("good\tvalue\n"
               "no tab here\n"
               "bad\\xescape\tv\n"
               "trailing\tbackslash\\\n"
               "also\tgood\n");
    auto engine = Run();
    LogCapture logs;
    EXPECT_EQ(Preferences::GetString("good"), "value");
    EXPECT_EQ(Preferences::GetString("also"), "good");
    EXPECT_FALSE(Preferences::HasKey("trailing"));
    EXPECT_EQ(logs.Count(LogType::Error), 1u) << logs.Text();
}

TEST_F(PreferencesTest, AnOversizedFileIsRefusedWholeAndSaveReplacesIt)
{
    // With key, tab and newline the file is MaxFileBytes + 5 bytes long.
    WriteStore("key\t" + std::string(Preferences::MaxFileBytes, 'x') + "\n");
    auto engine = Run();
    LogCapture logs;
    EXPECT_FALSE(Preferences::HasKey("key"));
    EXPECT_EQ(logs.Count(LogType::Error), 1u) << logs.Text();
    Preferences::SetString("fresh", "1");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadStore(), "fresh\t1\n");
}

TEST(QualitySettingsTest, TheLevelStaysInsideTheTableAndOnlyExpensiveChangesAreCounted)
{
    EngineHarness harness;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(3, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(QualitySettings::ExpensiveChangeCount(), 0);
    // Levels are clamped, not refused: four past the count becomes the last level, and -3 below
    // becomes 0. Both calls still count as expensive.
    QualitySettings::SetQualityLevel(QualitySettings::LevelCount + 4, true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::LevelCount - 1);
    QualitySettings::SetQualityLevel(-3, true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::ExpensiveChangeCount(), 2);
}

} // namespace
} // namespace CorvaTest
