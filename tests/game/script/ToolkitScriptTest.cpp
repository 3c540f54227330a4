// The "TOOLKIT" face and the loading and text functions of "CL" against real LuaJIT, installed by the
// game layer's registration.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/device/DeviceUtility.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/loading/LoadingModule.h"
#include "framework/loading/LoadingServices.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/SystemInfo.h"
#include "tables/engine/SettingLookups.h"
#include "tables/items.h"
#include "tables/settings_framework.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvaTest
{
namespace
{

// Runs on the message box fixture with the boxes started. The alias below it is the same class,
// and only gives the loading and text tests a suite name of their own.
class ToolkitScriptTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        // A fatal failure inside a helper returns from that helper only. The macro passes it on,
        // so SetUp stops here and the test body does not run on half-started boxes.
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
    }
    void TearDown() override
    {
        // The clipboard test installs a function that refers to a local string of its body. It has
        // to go before anything later could call it.
        CorvaFramework::DeviceUtility::SetAndroidSide({});
        MessageBoxTest::TearDown();
    }
};

using LoadingTextScriptTest = ToolkitScriptTest;

TEST_F(ToolkitScriptTest, ObjectToStringGivesTheTextForm)
{
    // Nil gives an empty text, and a boolean reads "True" with a capital, unlike Lua's own
    // tostring.
    EXPECT_EQ(Lua("return table.concat({TOOLKIT.ObjectToString(nil), TOOLKIT.ObjectToString(12), "
                  "TOOLKIT.ObjectToString('abc'), TOOLKIT.ObjectToString(true)}, '|')"),
              "|12|abc|True");
}

TEST_F(ToolkitScriptTest, ClipboardAnswersWhetherThePlatformCallWasMade)
{
    EXPECT_EQ(Lua("return tostring(TOOLKIT.CopyTextToClipboard('abc'))"), "false") << "no activity";
    std::string copied;
    CorvaFramework::DeviceUtility::AndroidSide side;
    side.copyTextToClipboard = [&copied](const std::string& text)
    {
        copied = text;
        return true;
    };
    CorvaFramework::DeviceUtility::SetAndroidSide(side);
    EXPECT_EQ(Lua("return tostring(TOOLKIT.CopyTextToClipboard('abc'))"), "true");
    EXPECT_EQ(copied, "abc");
}

// Simple round-trips, an engine level without a member reads UNKnow, UNKnow changes nothing.
TEST_F(ToolkitScriptTest, QualityLevelsCrossAsTheirMembers)
{
    // Simple stands for engine level 2. The expectations compare with that number, so a change in
    // the mapping shows here.
    Lua("TOOLKIT.SetQualityLevel(DeviceUtility.QualityLv.Simple)");
    EXPECT_EQ(Platform::Engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Lua("return tostring(TOOLKIT.GetQualityLevel() == DeviceUtility.QualityLv.Simple)"), "true");
    Lua("TOOLKIT.SetQualityLevel(DeviceUtility.QualityLv.UNKnow)");
    EXPECT_EQ(Platform::Engine::QualitySettings::GetQualityLevel(), 2);
    // The level is set past the toolkit, to one that has no member. Reading it must give UNKnow,
    // whose number is -1, and not the nearest member.
    Platform::Engine::QualitySettings::SetQualityLevel(1, false);
    EXPECT_EQ(Lua("return tostring(TOOLKIT.GetQualityLevel():ToInt())"), "-1");
    // Try gives the error's text, and a position of 0 means that the text begins with "invalid
    // arguments".
    EXPECT_EQ(Lua("return Try(TOOLKIT.SetQualityLevel, 2)").find("invalid arguments"), 0u)
        << "a number is no member";
}

// Only an enumeration value gives a value, of its own type, also for a number no member has; what the
// call answers is a value the typed parameters take.
TEST_F(ToolkitScriptTest, IntToEnumGivesAValueOfTheSamplesEnumeration)
{
    // Each call is a Lua expression, and the result is its tostring text, or "error" if evaluating
    // it raises one.
    struct Case
    {
        const char* call;
        const char* result;
    };
    // The first five samples are nil, a number, a text, a table and an object, and none of them
    // yields a value. For a real sample the result belongs to that sample's enumeration, so it
    // does not equal a member of another one. The number 1 has no member in QualityLv and prints
    // as "1", while 2 ^ 40 raises an error instead of being cut down.
    const Case cases[] = {
        {"TOOLKIT.IntToEnum(nil, 1) == nil", "true"},
        {"TOOLKIT.IntToEnum(3, 1) == nil", "true"},
        {"TOOLKIT.IntToEnum('Npc', 1) == nil", "true"},
        {"TOOLKIT.IntToEnum({eRoleType.Npc}, 1) == nil", "true"},
        {"TOOLKIT.IntToEnum(CameraData.New(), 1) == nil", "true"},
        {"TOOLKIT.IntToEnum(eRoleType.Player, 4) == eRoleType.Puppet", "true"},
        {"TOOLKIT.IntToEnum(eRoleType.Player, 2) == eDirection8.Right", "false"},
        {"tostring(TOOLKIT.IntToEnum(DeviceUtility.QualityLv.Fast, 1))", "1"},
        {"TOOLKIT.IntToEnum(DeviceUtility.QualityLv.Fast, 1):ToInt()", "1"},
        {"TOOLKIT.IntToEnum(DeviceUtility.QualityLv.Fast, -1) == DeviceUtility.QualityLv.UNKnow", "true"},
        {"TOOLKIT.IntToEnum(eDirection8.Up, 2 ^ 40) == nil", "error"},
    };
    for (const Case& c : cases)
    {
        // The tostring comes before the "or": a call that answers false gives the text "false",
        // which counts as true in Lua, so it is not mistaken for an error.
        const std::string chunk = std::string("return (function() local ok, v = pcall(function() return ") +
                                  c.call + " end) return ok and tostring(v) or 'error' end)()";
        EXPECT_EQ(Lua(chunk), c.result) << c.call;
    }
    // The sample only chooses the type. With Fast as the sample, 2 still gives Simple, and the
    // typed parameter takes it although a plain 2 is refused above.
    Lua("TOOLKIT.SetQualityLevel(TOOLKIT.IntToEnum(DeviceUtility.QualityLv.Fast, 2))");
    EXPECT_EQ(Platform::Engine::QualitySettings::GetQualityLevel(), 2);
}

TEST_F(ToolkitScriptTest, DeviceValuesAreTheDeviceUtilitys)
{
    using CorvaFramework::DeviceUtility;
    // The battery level also goes through Lua's tostring on the expected side, because
    // std::to_string may write a number differently, for example 0.500000 for 0.5.
    EXPECT_EQ(Lua("return table.concat({TOOLKIT.GetPersistentDataPath(), TOOLKIT.GetPlatformName(), "
                  "TOOLKIT.GetBatteryState(), tostring(TOOLKIT.GetBatteryLevel())}, '|')"),
              DeviceUtility::GetPersistentDataPath() + "|" + DeviceUtility::GetPlatformName() + "|" +
                  std::to_string(DeviceUtility::GetBatteryState()) + "|" +
                  Lua("return tostring(" + std::to_string(DeviceUtility::GetBatteryLevel()) + ")"));
    const std::string year = Lua("return TOOLKIT.GetNowTime('yyyy')");
    EXPECT_EQ(year.size(), 4u) << year;
    EXPECT_EQ(year, DeviceUtility::GetNowTime("yyyy"));
    // The quote in the pattern is not closed, which makes the pattern invalid.
    EXPECT_EQ(Lua("local ok, e = pcall(TOOLKIT.GetNowTime, \"yyyy 'open\") return tostring(ok)"), "false")
        << "an invalid pattern is an error in the calling script";
}

// A missing row gives its id, values or not; the values fill the placeholders in order.
TEST_F(LoadingTextScriptTest, FrameworkTextsAreFilledWithTheValues)
{
    CorvaTables::InstallSettingLookups();
    auto& lang = FrameworkLangDataPool::Instance();
    // The text pool is process-wide. It is emptied before the load, so that id 777 is missing, and
    // again at the end.
    lang.Clear();
    // Fatal on failure, since without the two rows each later answer would just be an id.
    ASSERT_EQ(lang.FromXml("<root><content ID=\"5\" Text=\"{0} waits {1} s\"/>"
                           "<content ID=\"6\" Text=\"plain\"/></root>",
                           false),
              CorvaFramework::LoadResult::Success());
    // Row 5 without values keeps its placeholders as they are. A value for a text without
    // placeholders is dropped, and the number 30 is written without decimals.
    EXPECT_EQ(Lua("return table.concat({CL.FString(777), CL.FString(777, 'x'), CL.FString(5), "
                  "CL.FString(5, 'Alia', 30), CL.FString(6, 'unused')}, '|')"),
              "777|777|{0} waits {1} s|Alia waits 30 s|plain");
    lang.Clear();
}

// Widths: 2 for a character outside ASCII and for "?", 1 otherwise; a character outside the basic plane
// is one "?" that is never split.
// A script holds a pool by its class name; adding it makes one task, which reads that pool when the
// batch runs. Nil and a name no registry lists add nothing.
TEST_F(LoadingTextScriptTest, AddLoadingConfigAddsOneTaskThatLoadsTheHeldPool)
{
    auto& loading = CorvaFramework::LoadingModule::Instance();
    auto& services = CorvaFramework::LoadingServices::Current();
    // Kept so that the real loader can be put back at the end. The replacement refers to a local
    // vector and must not outlive this test.
    const auto keep = services.LoadConfigAsyn;
    std::vector<CorvaFramework::IDataPool*> read;
    // Records which pool is asked for and calls the end callback at once, so the task finishes
    // without reading a table.
    services.LoadConfigAsyn = [&read](CorvaFramework::IDataPool* pool, std::function<void()> end)
    {
        read.push_back(pool);
        end();
    };
    loading.Clear();
    // POOL is a global because the next chunk uses it again. A path-like name finds no pool
    // either.
    EXPECT_EQ(
        Lua("POOL = IDataPool.Find('itemDataPool') return POOL.Name .. ',' .. "
            "tostring(IDataPool.Find('nothingDataPool')) .. ',' .. tostring(IDataPool.Find('../item'))"),
        "itemDataPool,nil,nil");
    Lua("CL.AddLoadingConfig(POOL) CL.AddLoadingConfig(nil)");
    EXPECT_EQ(loading.Count(), 1);
    loading.Begin();
    // The address comparison shows that the very pool the script held is loaded, once.
    EXPECT_EQ(read, (std::vector<CorvaFramework::IDataPool*>{&itemDataPool::Instance()}));
    loading.Clear();
    services.LoadConfigAsyn = keep;
}

TEST_F(LoadingTextScriptTest, StringByLengthCutsAtTheDisplayWidth)
{
    // The text is UTF-8 and may hold invalid bytes. The length is a display width, not a number of
    // characters or bytes.
    struct Case
    {
        const char* text;
        int len;
        const char* expected;
    };
    // "中文字" with limit 5 keeps 2+2 = 4, as the third character would make 6. "a?b" with 3 keeps
    // 1+2. The four-byte character weighs 2: after "a" it needs limit 3 and is dropped whole at 2.
    // The invalid byte also weighs 2 and is kept unchanged. The literals are split before "b"
    // because a hex escape would take that letter as one more digit.
    const Case cases[] = {
        {"", 5, ""},
        {"abc", 0, ""},
        {"abc", -3, ""},
        {"中文字", 5, "中文"},
        {"中文字", 6, "中文字"},
        {"a?b", 3, "a?"},
        {"a\xF0\x9F\x98\x80"
         "b",
         2, "a"},
        {"a\xF0\x9F\x98\x80"
         "b",
         3, "a\xF0\x9F\x98\x80"},
        {"a\xF0\x9F\x98\x80"
         "b",
         4,
         "a\xF0\x9F\x98\x80"
         "b"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3, "\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         3, "a\xFF"},
    };
    for (const Case& c : cases)
    {
        // The text is handed over as a global and not pasted into the chunk, so quotes and invalid
        // bytes need no escaping.
        script->GetMainState()->SetGlobal("Text", std::string(c.text));
        EXPECT_EQ(Lua("return CL.GetStringByLength(Text, " + std::to_string(c.len) + ")"), c.expected)
            << c.text << " " << c.len;
    }
    // Nil text raises an error here, where GetStringCharLengthEquallyByLength answers with an
    // empty text.
    EXPECT_NE(Lua("return Try(CL.GetStringByLength, nil, 3)"), "ok");
}

TEST_F(LoadingTextScriptTest, LoadingTasksJoinTheBatch)
{
    auto& loading = CorvaFramework::LoadingModule::Instance();
    loading.Clear();
    // Seven calls make seven tasks: 1 resource, 2 + 2 window creations and 2 pre-instantiations.
    // The repeated names are not merged, and the optional arguments may be left out. The batch is
    // cleared without being started, so none of these ids and names has to exist.
    Lua("CL.AddLoadingRes(7) CL.AddLoadingUICreate('BagUI') CL.AddLoadingUICreate('BagUI', 3) "
        "CL.AddLoadingUICreateEx('ShopUI') CL.AddLoadingUICreateEx('ShopUI', false, nil, false) "
        "CL.AddLoadingPreInstantiateGo(8) CL.AddLoadingPreInstantiateAnimationClip(9)");
    EXPECT_EQ(loading.Count(), 7);
    loading.Clear();
}

// The memory figure is in bytes while collectgarbage('count') gives kilobytes, hence the factor
// 1024. The texts made between the two readings allocate memory themselves, so they may differ by
// up to 64 KiB.
TEST_F(LoadingTextScriptTest, ProfilerValuesAreTheFrameRateAndTheScriptMemory)
{
    EXPECT_EQ(Lua("return tostring(CL.GetNowFPS())"),
              std::to_string(CorvaFramework::ProfilerModule::Instance().NowFPS()));
    // The state's own count, taken in the same call; the 64-bit result reads as its decimal text.
    EXPECT_EQ(Lua("return Try(function() local bytes = tonumber(tostring(CL.GetTotalGCMemory())) "
                  "local kilobytes = collectgarbage('count') "
                  "assert(bytes > 0 and math.abs(bytes - kilobytes * 1024) < 64 * 1024, bytes .. ' ' .. "
                  "kilobytes) end)"),
              "ok");
}

} // namespace
} // namespace CorvaTest
