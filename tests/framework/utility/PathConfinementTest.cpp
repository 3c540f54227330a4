/*
 * Checks which names PathConfinement accepts below a root folder, using real folders and symbolic
 * links. The test builds one root with links that stay inside, lead outside or dangle, then runs a
 * table of names against it. An accepted name must give the expected path, and a refused one must
 * give the expected reason.
 */
#include "framework/utility/PathConfinement.h"
#include "tests/framework/utility/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using CorvaFramework::PathConfinement;

TEST(PathConfinementTest, NamesAreConfinedToTheRootOnRealFilesAndLinks)
{
    CorvaTest::TempFolder temp;
    CorvaTest::TempFolder outside;
    const fs::path root = fs::path(temp.Path()) / "root";
    fs::create_directories(root / "sub");
    std::ofstream(root / "sub" / "file.txt") << "x";
    fs::create_directory_symlink(outside.Path(), root / "out");           // leads out
    fs::create_directory_symlink(root / "sub", root / "in");              // stays in
    fs::create_symlink(fs::path(outside.Path()) / "none", root / "dead"); // dangling, points out
    fs::create_directory(fs::path(temp.Path()) / "root2");                // a sibling sharing the prefix

    struct Case
    {
        std::string name;
        std::optional<std::string> below; // the confined path relative to the root, or refused
        std::string why;
    };
    // Accepted names have backslashes turned into slashes and "." and doubled slashes removed, and
    // they need not exist yet. A ".." step is refused even where it would stay inside, as in
    // sub\..\x. The NUL case passes its length of 3, because a plain literal would end at the NUL.
    const Case cases[] = {
        {"sub/file.txt", "sub/file.txt", ""},
        {"sub\\file.txt", "sub/file.txt", ""},
        {"./sub//new.txt", "sub/new.txt", ""},
        {"new/deeper/file", "new/deeper/file", ""},
        {"in/file.txt", "in/file.txt", ""},
        {"", std::nullopt, "empty name"},
        {".", std::nullopt, "names no file"},
        {"/etc/passwd", std::nullopt, "absolute path"},
        {"\\server\\share", std::nullopt, "absolute path"},
        {"C:\\windows", std::nullopt, "drive letter"},
        {"c:rel", std::nullopt, "drive letter"},
        {"..", std::nullopt, "\"..\" step"},
        {"sub/../../root2/x", std::nullopt, "\"..\" step"},
        {"sub\\..\\x", std::nullopt, "\"..\" step"},
        {std::string("a\0b", 3), std::nullopt, "NUL in the name"},
        {"out/stolen", std::nullopt, "a link leads out of the root"},
        {"out", std::nullopt, "a link leads out of the root"},
        {"dead", std::nullopt, "a link leads out of the root"},
    };
    for (const Case& c : cases)
    {
        std::string why;
        const auto confined = PathConfinement::Confine(root.string(), c.name, &why);
        // Stops the test on a mismatch, because the branch below dereferences the result.
        ASSERT_EQ(confined.has_value(), c.below.has_value()) << c.name << ": " << why;
        if (c.below)
        {
            // The path keeps the link's own name: in/file.txt stays below in and is not rewritten
            // to sub/file.txt.
            EXPECT_EQ(*confined, (root / *c.below).string()) << c.name;
        }
        else
        {
            EXPECT_EQ(why, c.why) << c.name;
        }
    }
    // Without a root nothing is confined.
    EXPECT_FALSE(PathConfinement::Confine("", "a").has_value());
}

} // namespace
