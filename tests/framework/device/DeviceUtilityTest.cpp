#include "framework/device/DeviceUtility.h"
#include "framework/base/ClassState.h"
#include "framework/utility/GUIDUtility.h"
#include "platform/engine/SystemInfo.h"
#include "tests/fixtures/CDebugCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

namespace CorvaTest
{
namespace
{

using CorvaFramework::DeviceUtility;
using Platform::Engine::SystemInfo;
using Platform::Engine::SystemInfoValues;
using testing::HasSubstr;

class DeviceUtilityTest : public testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    void TearDown() override
    {
        SystemInfo::SimulateDevice(std::nullopt);
        CorvaFramework::ClassState::ResetAll();
    }

    CDebugCapture log;
};

TEST_F(DeviceUtilityTest, WithoutAnAndroidMacAGeneratedHexIdentifierIsKeptForTheRun)
{
    const std::string id = DeviceUtility::GetMACInfo();
    ASSERT_FALSE(id.empty());
    EXPECT_LE(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(DeviceUtility::GetMACInfo(), id);
    // The line's own line feed is written escaped: a message is always one log line.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"mMacInfo 111 :\\n" + id}) << "found once";
}

// The generated id's engine is seeded with as many device words as its state holds, and every one of
// them counts: devices that differ only in their last word give different sequences.
TEST(DeviceIdSeedTest, TheRandomEngineIsSeededOverItsWholeState)
{
    struct CountingDevice
    {
        std::uint32_t next = 1;
        std::uint32_t lastWord = 0; // replaces the value of the final draw when not 0
        std::size_t draws = 0;
        std::size_t expected = 0;
        std::uint32_t operator()()
        {
            ++draws;
            const std::uint32_t value = next++;
            return draws == expected && lastWord != 0 ? lastWord : value;
        }
    };
    using CorvaFramework::GUIDUtility;
    CountingDevice narrow;
    GUIDUtility::SeededEngine<std::mt19937>(narrow);
    EXPECT_EQ(narrow.draws, 624u);

    CountingDevice a{.expected = 624};
    CountingDevice b{.lastWord = 0xdeadbeef, .expected = 624};
    auto first = GUIDUtility::SeededEngine<std::mt19937_64>(a);
    auto second = GUIDUtility::SeededEngine<std::mt19937_64>(b);
    EXPECT_EQ(a.draws, 624u) << "312 words of 64 bits";
    EXPECT_NE(first(), second());
}

TEST_F(DeviceUtilityTest, TheAndroidMacWinsAndAFailureIsAWarningThatLaterCallsRetry)
{
    int asked = 0;
    DeviceUtility::SetAndroidSide({.macAddress = [&]() -> std::string
                                   {
                                       if (++asked == 1)
                                       {
                                           throw std::runtime_error("no activity");
                                       }
                                       return "02-00-00-00-00-01";
                                   }});
    EXPECT_EQ(DeviceUtility::GetMACInfo(), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].kind, CorvaFramework::LogKind::Warning);
    EXPECT_EQ(log.Lines()[0].text, "Get the mac info error : no activity");
    EXPECT_EQ(DeviceUtility::GetMACInfo(), "02-00-00-00-00-01");
    EXPECT_EQ(DeviceUtility::GetMACInfo(), "02-00-00-00-00-01");
    EXPECT_EQ(asked, 2);
}

TEST_F(DeviceUtilityTest, TheSystemBlockWritesEachPropertyOnItsLabelledLineAndIsBuiltOnce)
{
    SystemInfoValues device;
    device.deviceModel = "Corva Phone";
    device.deviceName = "test-device";
    device.deviceType = Platform::Engine::DeviceType::Handheld;
    device.batteryLevel = 0.75f;
    device.batteryStatus = Platform::Engine::BatteryStatus::Charging;
    device.systemMemorySize = 3072;
    device.processorCount = 8;
    device.graphicsMemorySize = 512;
    device.supportsVibration = true;
    SystemInfo::SimulateDevice(device);
    const std::string block = DeviceUtility::GetDeviceInfo();
    EXPECT_EQ(block.rfind("=========================SYSTEM INFORMATION START=========================\n"
                          "设备模式: Corva Phone\n"
                          "设备名称: test-device\n"
                          "设备类型: Handheld\n",
                          0),
              0u)
        << block;
    EXPECT_THAT(block, HasSubstr("设备电量: 0.75\n设备电池状态: Charging\n"));
    EXPECT_THAT(block, HasSubstr("系统内存: 3072(MB)\n"));
    EXPECT_THAT(block, HasSubstr("CPU 数量: 8\n"));
    EXPECT_THAT(block, HasSubstr("显存大小: 512MB\n"));
    EXPECT_THAT(block, HasSubstr("GPU NPOT支持类型: None\n同时支持渲染目标数量: 1\n"));
    EXPECT_THAT(block,
                HasSubstr("是否支持稀疏纹理: False\n是否支持振动: True\n"
                          "=========================SYSTEM INFORMATION END=========================\n"));
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 38);
    device.deviceModel = "Another";
    SystemInfo::SimulateDevice(device);
    EXPECT_EQ(DeviceUtility::GetDeviceInfo(), block) << "the first call's text, unchanged";
}

} // namespace
} // namespace CorvaTest
