/*
 * Runs DirectoryUtility against a real folder tree that the fixture builds anew for each test, so
 * a test may delete or move its files freely. Inputs are written through TempFolder, and results
 * are read back through std::filesystem or as a Tree. In the sets that temp.Tree returns, a folder
 * ends in "/" and a file reads as "path=content", so one comparison covers names, structure and
 * contents.
 */
#include "framework/utility/DirectoryUtility.h"

#include "tests/framework/utility/TempFolder.h"

#include <gtest/gtest.h>

#include "tests/fixtures/CDebugCapture.h"

#include <algorithm>

using CorvaFramework::DirectoryUtility;
using CorvaFramework::SearchOption;

namespace fs = std::filesystem;
using Tree = std::set<std::string>;

namespace
{

class DirectoryUtilityTest : public ::testing::Test
{
protected:
    // src/a.lua, src/a.meta, src/noext, src/sub/b.lua, src/sub/b.META, src/sub/deep/c.txt, src/empty/
    void SetUp() override
    {
        temp.Write("src/a.lua", "1");
        temp.Write("src/a.meta", "2");
        temp.Write("src/noext", "3");
        temp.Write("src/sub/b.lua", "4");
        temp.Write("src/sub/b.META", "5");
        temp.Write("src/sub/deep/c.txt", "6");
        fs::create_directories(temp.Path("src/empty"));
    }

    std::string P(std::string_view relative) const { return temp.Path(relative); }

    CorvaTest::TempFolder temp;
};

} // namespace

TEST_F(DirectoryUtilityTest, ExistenceCreationAndSize)
{
    EXPECT_FALSE(DirectoryUtility::IsExists(""));
    EXPECT_TRUE(DirectoryUtility::IsExists(P("src")));
    EXPECT_TRUE(DirectoryUtility::IsExists(P("src") + "\\sub")); // fixed to "/"
    // The check is for folders: a path to an existing file counts as absent.
    EXPECT_FALSE(DirectoryUtility::IsExists(P("src/a.lua")));
    EXPECT_FALSE(DirectoryUtility::IsExists(P("nothing")));

    // The missing parents "made" and "made/x" are created too, and the repeated call shows that an
    // existing folder is accepted without an exception.
    DirectoryUtility::CreateFolder(P("made/x/y"));
    DirectoryUtility::CreateFolder(P("made/x/y"));
    EXPECT_TRUE(fs::is_directory(P("made/x/y")));
    // Six files of one byte each, those in subfolders included. The "made" tree lies beside src
    // and adds nothing.
    EXPECT_EQ(DirectoryUtility::GetDirSize(P("src")), 6);
}

TEST_F(DirectoryUtilityTest, DeletionOfFoldersAndTrees)
{
    // The capture must exist before the deletions, whose errors it collects.
    CorvaTest::CDebugCapture log;
    DirectoryUtility::DeleteFolder(P("src"), false); // not empty: logged, nothing thrown
    DirectoryUtility::DeleteFolder(P("missing"));
    // One error for two calls: deleting a missing folder is silent. ASSERT is used because the
    // next line indexes the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("src"), std::string::npos) << log.Errors()[0];
    EXPECT_TRUE(fs::exists(P("src/a.lua")));

    DirectoryUtility::DeleteFolder(P("src/empty"), false);
    EXPECT_FALSE(fs::exists(P("src/empty")));
    // Without the second argument the folder goes together with its contents, here b.lua, b.META
    // and deep/c.txt.
    DirectoryUtility::DeleteFolder(P("src/sub"));
    EXPECT_FALSE(fs::exists(P("src/sub")));

    temp.Write("tree/a/b/c/d.txt", "x");
    temp.Write("tree/e/f.txt", "y");
    DirectoryUtility::DeleteAllFolder(P("tree"));
    EXPECT_FALSE(fs::exists(P("tree")));
    // Repeating the call on a tree that is already gone must not throw.
    DirectoryUtility::DeleteAllFolder(P("tree"));
}

TEST_F(DirectoryUtilityTest, FindAllFolderListsEachFolderBeforeItsContent)
{
    std::vector<fs::path> dirs;
    DirectoryUtility::FindAllFolder(P("src"), dirs);
    // The four are src itself, src/sub, src/sub/deep and src/empty; each is stored with a trailing
    // "/".
    ASSERT_EQ(dirs.size(), 4u);
    EXPECT_EQ(dirs.front(), fs::path(P("src") + "/"));
    // Gives the position of a folder in the list, or dirs.size(), here 4, when it is absent. That
    // is why "less than 4" below means "was listed", without fixing an order among siblings.
    const auto at = [&](const std::string& relative)
    { return std::find(dirs.begin(), dirs.end(), fs::path(P(relative) + "/")) - dirs.begin(); };
    EXPECT_LT(at("src/sub"), at("src/sub/deep"));
    EXPECT_LT(at("src/empty"), 4);

    // A missing root adds nothing and leaves the entries already in the vector alone.
    DirectoryUtility::FindAllFolder(P("missing"), dirs);
    EXPECT_EQ(dirs.size(), 4u);
}

TEST_F(DirectoryUtilityTest, GetFilesMatchesPatterns)
{
    const auto names = [&](std::string_view pattern, SearchOption option)
    {
        std::set<std::string> found;
        for (const auto& file : DirectoryUtility::GetFiles(P("src"), pattern, option))
        {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. The substr below relies on it: it drops the root and its slash, turning
            // ".../src/sub/b.lua" into "sub/b.lua".
            EXPECT_EQ(file.rfind(P("src") + "/", 0), 0u) << file;
            found.insert(file.substr(P("src").size() + 1));
        }
        return found;
    };
    const auto top = SearchOption::TopDirectoryOnly;
    const auto all = SearchOption::AllDirectories;
    // "*.*" also matches "noext", which has no dot, so it means the same as "*".
    EXPECT_EQ(names("*.*", top), (Tree{"a.lua", "a.meta", "noext"}));
    EXPECT_EQ(names("*", top), (Tree{"a.lua", "a.meta", "noext"}));
    EXPECT_EQ(names("*.lua", all), (Tree{"a.lua", "sub/b.lua"}));
    EXPECT_EQ(names("?.lua", top), (Tree{"a.lua"}));
    EXPECT_EQ(names("a.*", top), (Tree{"a.lua", "a.meta"}));
    EXPECT_EQ(names("*.meta", all), (Tree{"a.meta"})); // case-sensitive
    EXPECT_EQ(names("n*t", top), (Tree{"noext"}));
    EXPECT_EQ(names("*.txt", top), Tree{});
    // A missing folder throws here, whereas FindAllFolder passes over it.
    EXPECT_THROW(DirectoryUtility::GetFiles(P("missing"), "*"), fs::filesystem_error);
}

TEST_F(DirectoryUtilityTest, TreeCopiesFilterByExtension)
{
    // For CopyFolder the list names extensions to leave out, compared with case: a.meta is skipped
    // but sub/b.META is copied. The old dst/a.lua is overwritten, and empty folders are created as
    // well.
    const std::string meta[] = {".meta"};
    temp.Write("dst/a.lua", "old");
    DirectoryUtility::CopyFolder(P("src"), P("dst"), meta);
    EXPECT_EQ(temp.Tree("dst"), (Tree{"a.lua=1", "noext=3", "empty/", "sub/", "sub/b.lua=4", "sub/b.META=5",
                                      "sub/deep/", "sub/deep/c.txt=6"}));

    DirectoryUtility::CopyFolder(P("src"), P("all"), {});
    EXPECT_EQ(temp.Tree("all").size(), temp.Tree("src").size());

    const std::string lua[] = {".lua"};
    // Here the list has the opposite sense and names the extensions to copy. The folder structure
    // is recreated even where no file qualifies, so an empty list yields folders only.
    DirectoryUtility::CopyFolderSpecifiedExt(P("src"), P("lua"), lua);
    EXPECT_EQ(temp.Tree("lua"), (Tree{"a.lua=1", "empty/", "sub/", "sub/b.lua=4", "sub/deep/"}));
    DirectoryUtility::CopyFolderSpecifiedExt(P("src"), P("none"), {});
    EXPECT_EQ(temp.Tree("none"), (Tree{"empty/", "sub/", "sub/deep/"}));

    // An empty source path is ignored: no exception, and no destination folder.
    DirectoryUtility::CopyFolder("", P("x"), {});
    EXPECT_FALSE(fs::exists(P("x")));
}

TEST_F(DirectoryUtilityTest, TreeCopiesRefuseADestinationInsideTheSource)
{
    const auto before = temp.Tree("src");
    // The source itself, a folder below it, a path that only normalizing places inside it
    // ("src/./sub/../new" is "src/new"), and the source with a trailing slash.
    for (const std::string& to : {P("src"), P("src/sub/copy"), P("src/./sub/../new"), P("src") + "/"})
    {
        EXPECT_THROW(DirectoryUtility::CopyFolder(P("src"), to, {}), fs::filesystem_error) << to;
        EXPECT_THROW(DirectoryUtility::MoveFolder(P("src"), to, {}), fs::filesystem_error) << to;
    }
    // Equality with the snapshot shows that each refusal came before any folder was created or
    // file moved.
    EXPECT_EQ(temp.Tree("src"), before);
    // A sibling whose name only begins with the source's is no subfolder.
    DirectoryUtility::CopyFolder(P("src"), P("src2"), {});
    EXPECT_EQ(temp.Tree("src2").size(), before.size());
}

TEST_F(DirectoryUtilityTest, TreeMovesLeaveEmptiedSourcesAndRefuseToOverwrite)
{
    const std::string meta[] = {".meta"};
    DirectoryUtility::MoveFolder(P("src"), P("dst"), meta);
    // The excluded a.meta stays behind, and so do the folders: a move takes files and leaves the
    // source's structure standing.
    EXPECT_EQ(temp.Tree("src"), (Tree{"a.meta=2", "empty/", "sub/", "sub/deep/"}));
    EXPECT_EQ(temp.Tree("dst"), (Tree{"a.lua=1", "noext=3", "empty/", "sub/", "sub/b.lua=4", "sub/b.META=5",
                                      "sub/deep/", "sub/deep/c.txt=6"}));

    temp.Write("src/a.lua", "again");
    // Unlike CopyFolder, a move does not replace an existing file: dst/a.lua keeps "1" rather than
    // "again".
    EXPECT_THROW(DirectoryUtility::MoveFolder(P("src"), P("dst"), {}), fs::filesystem_error);
    EXPECT_EQ(temp.Read("dst/a.lua"), "1");

    temp.Write("byext/a.txt", "a");
    temp.Write("byext/b.txt", "b");
    temp.Write("byext/a.bin", "c");
    const std::string patterns[] = {"*.txt", "a*"}; // a.txt matches both and moves once
    DirectoryUtility::MoveFolderByExt(P("byext"), P("moved"), patterns);
    EXPECT_EQ(temp.Tree("moved"), (Tree{"a.txt=a", "b.txt=b", "a.bin=c"}));
    EXPECT_EQ(temp.Tree("byext"), Tree{});
}
