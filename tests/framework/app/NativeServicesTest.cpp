/*
 * Runs the native file services end to end on an encrypted asset in the package folder: the test
 * installs the services, starts the runtime, reads the asset through the copying and the
 * buffer-handing calls, then releases the runtime. The runtime must be initialised before the
 * first read. Alongside the returned bytes the test follows NativeLibrary's count of outstanding
 * buffers, which must come back to zero after successful and failed reads alike.
 */
#include "framework/app/NativeServices.h"

#include "framework/crypto/TableCipher.h"
#include "framework/fileio/FileIOUtilityNative.h"
#include "framework/kernel/AppServices.h"
#include "framework/native/NativeLibrary.h"
#include "framework/native/NativeRuntime.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using namespace CorvaFramework;
namespace fs = std::filesystem;

class NativeServicesTest : public CorvaTest::EngineTest
{
protected:
    std::string Write(const fs::path& path, const std::vector<uint8_t>& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
};

// One runtime serves the application and the file services; packaged names go through the package.
TEST_F(NativeServicesTest, OneRuntimeServesTheApplicationAndTheFileServices)
{
    CorvaTest::CDebugCapture log;
    InstallNativeServices();
    AppServices::NativeRuntime().Init();
    EXPECT_EQ(NativeRuntime::streamingAssetsPath(), harness.StreamingAssetsPath().string());

    const std::vector<uint8_t> plain{'r', 'o', 'w', 's'};
    const std::string packaged =
        Write(harness.StreamingAssetsPath() / "Config" / "t.bytes", TableCipher::Encrypt(plain, "k", "v"));
    // Packaged is an absolute path under the streaming folder, and the runtime accepts it in that
    // form.
    EXPECT_TRUE(AppServices::NativeRuntime().Exists(packaged));

    const auto native = FileIOUtilityNative::Current();
    const auto read = native->ReadDecryptAsset(packaged, "k", "v");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, plain);
    {
        // The unsafe reads hand the library's own buffer over (no copy); it goes back when dropped.
        NativeBuffer buffer = native->ReadDecryptAssetUnSafe(packaged, "k", "v");
        ASSERT_TRUE(buffer);
        EXPECT_EQ(std::vector<uint8_t>(buffer.bytes.get(), buffer.bytes.get() + buffer.size), plain);
        EXPECT_EQ(NativeLibrary::OutstandingBuffers(), 1);
        const NativeBuffer plainRead = native->ReadAssetUnSafe(packaged);
        ASSERT_TRUE(plainRead);
        // The plain read does not decrypt, so its size is that of the cipher text, not the four
        // bytes of the rows.
        EXPECT_EQ(plainRead.size, static_cast<int32_t>(TableCipher::Encrypt(plain, "k", "v").size()));
        EXPECT_EQ(NativeLibrary::OutstandingBuffers(), 2);
        // Resetting the pointer returns that one buffer early; the count falls from 2 to 1, and
        // the scope's end returns the other.
        buffer.bytes.reset();
        EXPECT_EQ(NativeLibrary::OutstandingBuffers(), 1);
    }
    EXPECT_EQ(NativeLibrary::OutstandingBuffers(), 0);
    EXPECT_FALSE(native->ReadDecryptAssetUnSafe(packaged, "wrong", "v"));
    EXPECT_EQ(NativeLibrary::OutstandingBuffers(), 0);
    // Empties the capture so that the single error counted below can only come from the missing
    // file.
    log.Clear();

    EXPECT_FALSE(native->ReadAsset((harness.PersistentDataPath() / "none").string()));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(NativeLibrary::OutstandingBuffers(), 0);

    AppServices::NativeRuntime().Release();
    // Still the one error from before, so the release itself logged nothing.
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
