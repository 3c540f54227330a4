/*
 * Checks where a content file is found when copies of it lie in several places: the area's own
 * folder wins over the persistent folder, which wins over the package in the streaming assets. The
 * tests write small files below the harness's folders, then compare the answered kind of place and
 * the full path. The area id comes from a callback that reads a fixture field, so a test changes
 * areas by assigning that field.
 */
#include "framework/config/ContentFileLookup.h"

#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace CorvaFramework;
using DirectoryType = ContentFileLookup::DirectoryType;

class ContentFileLookupTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        ContentFileLookup::SetAreaIdSource([this] { return area; });
    }
    std::string Persistent(const std::string& relative) const
    {
        return harness.PersistentDataPath().string() + relative;
    }
    // Id 7 and "/a.bin" give the persistent folder plus "/extra/7/a.bin". The parts are joined as
    // plain text, so the relative path must bring its leading slash.
    std::string Extra(int64_t id, const std::string& relative) const
    {
        return Persistent("/extra/" + std::to_string(id) + relative);
    }
    std::string Streaming(const std::string& relative) const
    {
        return harness.StreamingAssetsPath().string() + relative;
    }

    int64_t area = 7;
};

TEST_F(ContentFileLookupTest, AreaCopyThenPersistentThenPackage)
{
    CorvaTest::WriteFile(Extra(7, "/a.bin"), "area 7");
    CorvaTest::WriteFile(Persistent("/a.bin"), "persistent");
    CorvaTest::WriteFile(Streaming("/a.bin"), "package");
    CorvaTest::WriteFile(Streaming("/b.bin"), "package");

    struct Case
    {
        int64_t area;
        std::string path;
        DirectoryType where;
        std::string result;
    };
    const std::vector<Case> cases = {
        {7, "/a.bin", DirectoryType::PersistentExtraDir, Extra(7, "/a.bin")},
        {8, "/a.bin", DirectoryType::PersistentDir, Persistent("/a.bin")},
        {7, "/b.bin", DirectoryType::StreamingDir, Streaming("/b.bin")},
        {7, "/none.bin", DirectoryType::UnKnow, ""},
    };
    for (const Case& c : cases)
    {
        area = c.area;
        // Starts filled, so the "/none.bin" case proves that a miss empties the result.
        std::string result = "stale";
        EXPECT_EQ(ContentFileLookup::GetRealPath(c.path, result), c.where) << c.path << " " << c.area;
        EXPECT_EQ(result, c.result) << c.path << " " << c.area;
    }
    EXPECT_EQ(ContentFileLookup::AreaID(), 7);
    // "/a.bin" exists in all three places here, yet the package query passes over the area and
    // persistent copies.
    EXPECT_EQ(ContentFileLookup::GetPackagePath("/a.bin"), Streaming("/a.bin"));
    CorvaTest::WriteFile(Persistent("/c.bin"), "persistent only");
    EXPECT_EQ(ContentFileLookup::GetPackagePath("/c.bin"), "");
}

TEST_F(ContentFileLookupTest, BelowTheKindsFolder)
{
    // The built-in settings put DB tables under ../../Config/DB/.
    CorvaTest::WriteFile(Persistent("/Config/DB/-1.png"), "x");
    CorvaTest::WriteFile(Streaming("/Config/DB/-2.png"), "x");
    std::string result;
    EXPECT_EQ(ContentFileLookup::GetRealPath("-1.png", result, PathType::DB), DirectoryType::PersistentDir);
    EXPECT_EQ(result, Persistent("/Config/DB/-1.png"));
    EXPECT_EQ(ContentFileLookup::GetPackagePath("-2.png", PathType::DB), Streaming("/Config/DB/-2.png"));
    EXPECT_EQ(ContentFileLookup::GetPackagePath("-1.png", PathType::DB), "");
    // The file exists, but below the DB folder, so asking with another kind misses it.
    EXPECT_EQ(ContentFileLookup::GetRealPath("-1.png", result, PathType::GameSetting), DirectoryType::UnKnow);
    // No "/x" was written: the extra path is composed without looking for a file.
    EXPECT_EQ(ContentFileLookup::GetExtraPath("/x"), Extra(7, "/x"));
}

} // namespace
