/*
 * Checks the cache that stands between callers and the preference store. Reads and writes work on
 * cached values under a key made of the current prefix, an underscore and the name, and Save
 * copies the cache to the store and its file. The prefix is set by Initialization, so calls made
 * before it land under different keys.
 */
#include "framework/android/SystemEnvVariablesUtility.h"
#include "platform/engine/Preferences.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace CorvaTest
{
namespace
{

using CorvaFramework::SystemEnvVariablesUtility;
using Platform::Engine::Preferences;

class SystemEnvVariablesUtilityTest : public EngineTest
{
protected:
    std::string StoreFile() const
    {
        // Binary mode keeps line ends as written, so the file can be compared byte for byte. A
        // file that does not exist reads as empty text.
        std::ifstream in(harness.PersistentDataPath() / std::string(Preferences::FileName), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    SystemEnvVariablesUtility& env = SystemEnvVariablesUtility::Instance();
};

TEST_F(SystemEnvVariablesUtilityTest, ValuesReachThePreferenceStoreUnderThePrefixedKeyOnlyOnSave)
{
    env.Initialization("com.ralto.tavrel");
    EXPECT_EQ(env.GetString("OEMVersion"), "");
    EXPECT_FALSE(Preferences::HasKey("com.ralto.tavrel_OEMVersion")) << "a lookup writes nothing";
    env.SetString("OEMVersion", "1.0.3");
    env.SetString("OEMVersion", "1.0.4");
    EXPECT_EQ(env.GetString("OEMVersion"), "1.0.4");
    EXPECT_FALSE(Preferences::HasKey("com.ralto.tavrel_OEMVersion"));
    env.Save();
    EXPECT_EQ(Preferences::GetString("com.ralto.tavrel_OEMVersion"), "1.0.4");
    // A stored entry is the key, a tab, the value and a line feed; the overwritten 1.0.3 leaves no
    // trace.
    EXPECT_EQ(StoreFile(), "com.ralto.tavrel_OEMVersion\t1.0.4\n") << "the last value, once, flushed";
}

TEST_F(SystemEnvVariablesUtilityTest, AStoredValueIsReadOnceAndKeptForTheRun)
{
    Preferences::SetString("com.ralto.tavrel_Channel", "stored");
    env.Initialization("com.ralto.tavrel");
    EXPECT_EQ(env.GetString("Channel"), "stored");
    // Writes straight to the store, past the cache. The first lookup already kept "stored", so
    // this change is not seen.
    Preferences::SetString("com.ralto.tavrel_Channel", "changed behind");
    EXPECT_EQ(env.GetString("Channel"), "stored");
}

TEST_F(SystemEnvVariablesUtilityTest, LookupsBeforeInitializationStayUnderTheDefaultPrefix)
{
    // The prefix is applied when the call is made, so Initialization does not move this value to
    // the new prefix.
    env.SetString("Early", "a");
    env.Initialization("com.ralto.tavrel");
    EXPECT_EQ(env.GetString("Early"), "") << "cached under tavrel_Early";
    env.Save();
    EXPECT_EQ(Preferences::GetString("tavrel_Early"), "a");
    // The fallback "none" tells a missing key from one stored empty: getting "" back proves that
    // the lookup's empty result was written.
    EXPECT_EQ(Preferences::GetString("com.ralto.tavrel_Early", "none"), "")
        << "its empty lookup is saved too";
}

} // namespace
} // namespace CorvaTest
