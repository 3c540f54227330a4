/*
 * Puts process-wide state into a known condition before each test and undoes it afterwards, so
 * that tests can act on a folder on disk and then ask what happened. SetUp registers the tables,
 * empties the three data pools and installs the activity, the restart hook and the simulated
 * processor. The query helpers then read the temporary folder, the activity's recorded calls and
 * the shared message box. TearDown must run because the pools, the running activity and the device
 * values outlive the fixture object.
 */
#pragma once
// The native-library suites' device: a running Android activity whose files folder is a real temporary
// folder (so the native folder is "<files>/jniLibs/"), an ARM processor, the restart going to the
// activity, and helpers to write and read the native folder.

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/android/AndroidToolkit.h"
#include "framework/device/DeviceUtility.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/LoomUtility.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/SystemInfo.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"

namespace NativeUpdateTest
{

// A file that cannot be opened reads as "", the same as an empty one, so a test that cares must
// check existence separately.
inline std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces existing content. The temporary stream closes at the end of its statement, so a
// following ReadText sees the whole text.
inline void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class DeviceTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::LoomUtility::Initialize();
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        CorvaFramework::InstallSystemMessageBoxServices();
        ClearPools();
        m_Activity->SetFilesDir(m_Files.Path().string());
        Platform::Android::MainActivity::SetRunning(m_Activity);
        CorvaFramework::DeviceUtility::SetAndroidSide(
            {.restart = &CorvaFramework::AndroidUtility::AndroidToolkit::Restart});
        // Works on a copy of the current values, so the fields other than the processor type keep
        // what they had.
        Platform::Engine::SystemInfoValues device = Platform::Engine::SystemInfo::Values();
        device.processorType = "ARMv8 Processor rev 4 (v8l)";
        Platform::Engine::SystemInfo::SimulateDevice(device);
    }
    void TearDown() override
    {
        ClearPools();
        Platform::Android::MainActivity::SetRunning(nullptr);
        CorvaFramework::DeviceUtility::SetAndroidSide({});
        Platform::Engine::SystemInfo::SimulateDevice(std::nullopt);
        CorvaTest::EngineTest::TearDown();
    }
    static void ClearPools()
    {
        BootConfigDataPool::Instance().Clear();
        SoVersionDataPool::Instance().Clear();
        ServerListDataPool::Instance().Clear();
    }

    // Gives the path only; SetUp does not create the folder.
    std::filesystem::path Native() const { return m_Files.Path() / "jniLibs"; }
    // Every file under the files folder, relative to it.
    std::set<std::string> FilesOnDevice() const
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Files.Path()))
        {
            if (!entry.is_directory())
            {
                // Forward slashes on every platform, as in "jniLibs/a.so". Empty folders leave no
                // entry.
                files.insert(std::filesystem::relative(entry.path(), m_Files.Path()).generic_string());
            }
        }
        return files;
    }
    bool Restarted() const
    {
        const std::vector<Platform::Android::MainActivity::Call> calls = m_Activity->Calls();
        // Name and arguments must both match: a doRestart recorded with anything but "10" does not
        // count.
        return std::find(calls.begin(), calls.end(),
                         Platform::Android::MainActivity::Call{"doRestart", {"10"}}) != calls.end();
    }
    static std::string BoxText()
    {
        auto& box = CorvaFramework::BaseSystemMessageBox::Instance();
        // The null check comes first because the box may not exist yet. A closed box and an open
        // one without text both give "".
        return box.Box() != nullptr && box.IsOpen() ? box.Box()->Content() : "";
    }

    CorvaTest::CDebugCapture m_Log;
    CorvaTest::TempFolder m_Files{"corva-native-files"};
    std::shared_ptr<Platform::Android::MainActivity> m_Activity =
        std::make_shared<Platform::Android::MainActivity>(
            CorvaFramework::AndroidUtility::AndroidToolkit::DefaultJavaClass);
};

} // namespace NativeUpdateTest
