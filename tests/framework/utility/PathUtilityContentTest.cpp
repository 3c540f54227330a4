// PathUtility's content-file lookup on its own level: the three places in order, and what it does
// before the config layer has connected its pieces (and with pieces of a test's own).
#include "framework/utility/PathUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/config/ContentFileLookup.h"
#include "framework/config/PathType.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/config/TableFixtures.h"

namespace
{
using namespace CorvaFramework;
using DirectoryType = PathUtility::DirectoryType;

// Starts each case without content hooks, so that a case sees the bare lookup until it sets hooks
// of its own.
class PathUtilityContentTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        PathUtility::SetContentHooks({});
        // Reads the member at the time of the call, so a case can change the area midway. The
        // source holds a pointer to the fixture and must not be called once the fixture is gone.
        PathUtility::SetAreaIdSource([this] { return area; });
    }
    // The production pieces again, for the cases after this one.
    void TearDown() override { ContentFileLookup::ConnectServices(); }

    // Plain text joining, so the relative part has to begin with a slash.
    std::string Persistent(const std::string& relative) const
    {
        return harness.PersistentDataPath().string() + relative;
    }
    std::string Streaming(const std::string& relative) const
    {
        return harness.StreamingAssetsPath().string() + relative;
    }

    int64_t area = 3;
};

TEST_F(PathUtilityContentTest, TheThreePlacesInOrderWithTheEnginesFolders)
{
    EXPECT_EQ(PathUtility::streamingAssetsPath(), harness.StreamingAssetsPath().string());
    EXPECT_EQ(PathUtility::persistentDataPath(), harness.PersistentDataPath().string());
    // All three places hold a.bin, so the result shows the order and not just which file exists.
    CorvaTest::WriteFile(Persistent("/extra/3/a.bin"), "area 3");
    CorvaTest::WriteFile(Persistent("/a.bin"), "persistent");
    CorvaTest::WriteFile(Streaming("/a.bin"), "package");
    std::string result;
    EXPECT_EQ(PathUtility::GetRealPath("/a.bin", result), DirectoryType::PersistentExtraDir);
    EXPECT_EQ(result, Persistent("/extra/3/a.bin"));
    // Area 4 has no extra folder, so the lookup falls through to the plain persistent file.
    area = 4;
    EXPECT_EQ(PathUtility::AreaID(), 4) << "read anew on every call";
    EXPECT_EQ(PathUtility::GetRealPath("/a.bin", result), DirectoryType::PersistentDir);
    EXPECT_EQ(result, Persistent("/a.bin"));
    // Without the native runtime's test the packaged folder is a plain folder.
    EXPECT_EQ(PathUtility::GetPackagePath("/a.bin"), Streaming("/a.bin"));
    // The result still holds the path found before, so the empty text below shows that a failed
    // lookup clears it.
    EXPECT_EQ(PathUtility::GetRealPath("/none.bin", result), DirectoryType::UnKnow);
    EXPECT_EQ(result, "");
    // No kind has a folder before the settings are connected.
    CorvaTest::WriteFile(Persistent("/Config/DB/t.bin"), "x");
    EXPECT_EQ(PathUtility::GetRealPath("t.bin", result, PathType::DB), DirectoryType::UnKnow);
}

TEST_F(PathUtilityContentTest, TheConnectedPiecesDecideTheKindsFolderAndThePackagedTest)
{
    // Records the paths that the packaged test is asked about. The hook refers to this local, so
    // it must not run after the body ends.
    std::vector<std::string> tested;
    PathUtility::SetContentHooks({
        .SrcPath = [](PathType phType) { return phType == PathType::DB ? std::string("../../Tables/") : ""; },
        .PackagedFileExists =
            [&](const std::string& path)
        {
            tested.push_back(path);
            return path.ends_with("/Tables/p.bin");
        },
    });
    CorvaTest::WriteFile(Persistent("/Tables/t.bin"), "x");
    std::string result;
    // The file exists in the persistent folder, so the lookup ends there and the packaged test is
    // not asked, as the single entry in tested confirms further down.
    EXPECT_EQ(PathUtility::GetRealPath("t.bin", result, PathType::DB), DirectoryType::PersistentDir);
    EXPECT_EQ(result, Persistent("/Tables/t.bin"));
    // No p.bin is written anywhere: the hook alone makes it count as packaged, and it receives the
    // full path, not the bare name.
    EXPECT_EQ(PathUtility::GetRealPath("p.bin", result, PathType::DB), DirectoryType::StreamingDir);
    EXPECT_EQ(result, Streaming("/Tables/p.bin"));
    EXPECT_EQ(tested, std::vector<std::string>{Streaming("/Tables/p.bin")});
    // t.bin exists only in the persistent folder, and the hook answers false for its packaged
    // path.
    EXPECT_EQ(PathUtility::GetPackagePath("t.bin", PathType::DB), "") << "the packaged test decides";
    EXPECT_EQ(PathUtility::GetPackagePath("x.bin", PathType::Font), "") << "a kind without a folder";
    EXPECT_EQ(PathUtility::GetRealPath("t.bin", result, PathType::Font), DirectoryType::UnKnow);
}

} // namespace
