/*
 * Pins the text rules of PathUtility: joining, loose comparison, name parts, full and relative
 * paths, URI resolution and temporary names. Most tests run a table of inputs through one or a few
 * methods and compare exact strings, so a changed trailing slash or letter case shows up. Two
 * guard classes change the working folder and an environment variable and restore them when they
 * leave scope. Both are state of the whole process, so such tests must not run beside others in
 * threads of one process.
 */
#include "framework/utility/PathUtility.h"

#include "framework/utility/PathComparer.h"
#include "platform/runtime/OrderedDictionary.h"

#include "tests/framework/utility/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

using CorvaFramework::PathUtility;
using CorvaFramework::UriFormatException;

namespace
{

// Runs a test inside a temporary working folder and puts the old one back.
class WorkingFolder
{
public:
    // The old folder is saved in the initialiser, before the body changes it. If the change
    // throws, the destructor does not run, and there is nothing to put back.
    explicit WorkingFolder(const std::string& folder) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
        {
            // Copies the text, because the pointer from getenv may no longer be valid after the
            // setenv below.
            m_old = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again and not left as empty text, since programs
        // can tell the two apart.
        if (m_old)
        {
            ::setenv(m_name, m_old->c_str(), 1);
        }
        else
        {
            ::unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard. A string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(PathUtilityTest, CombineAndSeparatorFixing)
{
    // An empty part on either side gives an empty result. A second part that starts with a slash
    // or backslash replaces the first, so "x" and "\b" give "/b". The flag asks for a closing
    // slash.
    const struct
    {
        const char* first;
        const char* second;
        bool lastSpe;
        const char* joined;
    } combines[] = {
        {"", "b", true, ""},        {"/a", "", true, ""},        {"/a", "b", false, "/a/b"},
        {"/a", "b", true, "/a/b/"}, {"/a/", "b", false, "/a/b"}, {"a\\x", "b\\c", false, "a/x/b/c"},
        {"/a", "/b", false, "/b"},  {"x", "/b", true, "/b/"},    {"x", "\\b", false, "/b"},
    };
    for (const auto& c : combines)
    {
        EXPECT_EQ(PathUtility::Combine(c.first, c.second, c.lastSpe), c.joined)
            << c.first << " + " << c.second;
    }

    // A closing slash is added by default, but it is not doubled, and empty text stays empty so
    // that it does not turn into the root.
    EXPECT_EQ(PathUtility::FixedPathSeparators("a\\b"), "a/b/");
    EXPECT_EQ(PathUtility::FixedPathSeparators("a\\b", false), "a/b");
    EXPECT_EQ(PathUtility::FixedPathSeparators("a/"), "a/");
    EXPECT_EQ(PathUtility::FixedPathSeparators(""), "");
    EXPECT_EQ(PathUtility::FixedPathSeparatorsForPlatform("a\\b"), "a/b/");
    // Besides turning the backslash round, the character form folds to lower case; the text forms
    // above are checked on lower-case input only.
    EXPECT_EQ(PathUtility::FixedPathSeparatorsChar('Q'), 'q');
    EXPECT_EQ(PathUtility::FixedPathSeparatorsChar('\\'), '/');
    EXPECT_EQ(PathUtility::FixedPathSeparatorsChar('_'), '_');
    EXPECT_EQ(PathUtility::FixedPathSeparatorsChar(u'É'), u'é');
    EXPECT_EQ(PathUtility::FixedPathSeparatorsChar(u'Ω'), u'ω');
    EXPECT_EQ(PathUtility::FixedPathSeparatorsChar(u'Ж'), u'ж');
    EXPECT_EQ(PathUtility::FixedPathSeparatorsChar(u'é'), u'é');
    EXPECT_EQ(PathUtility::FixedPathSeparatorsChar(u'\xD801'), u'\xD801')
        << "half a character keeps its case";
}

TEST(PathUtilityTest, LooseEqualityAndContainment)
{
    // Slash direction and letter case are ignored, but the paths are not normalised: a closing
    // slash or a "." step makes them differ. Folding goes letter by letter, so "ß" does not match
    // "SS".
    const struct
    {
        const char* a;
        const char* b;
        bool equal;
    } equals[] = {
        {"A\\b.TXT", "a/B.txt", true},
        {"a/b", "a/b/", false},
        {"", "", true},
        {"", "a", false},
        {"a/b", "a/c", false},
        {"a/./b", "a/b", false},
        // Every letter with a lower-case form folds, not only A to Z; lengths count UTF-16 units.
        {"Données/ÉTÉ.txt", "données/été.TXT", true},
        {"ΑΘΗΝΑ\\Ωμέγα", "αθηνα/ωμέγα", true},
        {"МОСКВА/Файл", "москва/файл", true},
        {"ＡＢＣ/x", "ａｂｃ/x", true},
        {"Ärger", "Ärgern", false},
        {"é/x", "e/x", false},
        {"ß/x", "SS/x", false},
        {"大/X", "大/x", true},
        {"😀A", "😀a", true},
        // Bytes that are not UTF-8 only match themselves.
        {"a\xFF", "a\xFE", false},
        {"a\xFF", "a\xFF", true},
    };
    for (const auto& c : equals)
    {
        EXPECT_EQ(PathUtility::Equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }

    // A match needs a whole step: "b" is found in a/b/c but not in a/bc/d. Equal paths contain
    // each other, and empty text is contained only in empty text.
    const struct
    {
        const char* full;
        const char* sub;
        bool contains;
    } contains[] = {
        {"a/b/c", "b", true}, {"a/bc/d", "b", false}, {"a\\b\\c", "b", true}, {"A/B/c", "a/b", false},
        {"a/b/c", "", false}, {"", "", true},         {"", "a", false},       {"a/b", "a/b", true},
    };
    for (const auto& c : contains)
    {
        EXPECT_EQ(PathUtility::Contains(c.full, c.sub), c.contains) << c.full << " has " << c.sub;
    }
}

TEST(PathUtilityTest, NamePartsFollowTheRuntimeRules)
{
    // The extension starts at the last dot of the file name, so root.tar.gz gives ".gz" and the
    // dot in a.b/c does not count. A final dot gives no extension, while .hidden is all extension
    // and has an empty name.
    const struct
    {
        const char* path;
        const char* fileName;
        const char* withoutExtension;
        const char* extension;
        const char* directory;
    } cases[] = {
        {"a/b/c.txt", "c.txt", "c", ".txt", "a/b"},
        {"file.txt", "file.txt", "file", ".txt", ""},
        {"/root.tar.gz", "root.tar.gz", "root.tar", ".gz", "/"},
        {"a.b/c", "c", "c", "", "a.b"},
        {"a/b/", "", "", "", "a/b"},
        {"a/name.", "name.", "name", "", "a"},
        {"a/.hidden", ".hidden", "", ".hidden", "a"},
        {"a\\b.txt", "a\\b.txt", "a\\b", ".txt", ""}, // "\" is no separator on the device
        {"a//b", "b", "b", "", "a"},
        {"/", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PathUtility::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(PathUtility::GetFileNameWithoutExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(PathUtility::GetExtension(c.path), c.extension) << c.path;
        // Derived from the extension column: an empty expected extension means that there is none,
        // which covers "name." too.
        EXPECT_EQ(PathUtility::HasExtension(c.path), *c.extension != '\0') << c.path;
        EXPECT_EQ(PathUtility::GetDirectoryName(c.path), c.directory) << c.path;
    }

    EXPECT_EQ(PathUtility::GetDirectoryNameEx("a/b/c.txt"), "a/b/");
    // Gives the folder that directly holds the file, or empty text when no named folder does.
    EXPECT_EQ(PathUtility::GetLastDirectoryName("a/b/c/file.txt"), "c");
    EXPECT_EQ(PathUtility::GetLastDirectoryName("file.txt"), "");
    EXPECT_EQ(PathUtility::GetLastDirectoryName("/file.txt"), "");
    // Drops the file name and the folder that holds it, and keeps the slash. With a single folder,
    // as in the next check, that folder's name is what remains.
    EXPECT_EQ(PathUtility::RemoveLastDirectoryName("a/b/c/file.txt"), "a/b/");
    EXPECT_EQ(PathUtility::RemoveLastDirectoryName("c/file.txt"), "c");
    // Unlike GetExtension, this cuts at a dot in a folder name as well.
    EXPECT_EQ(PathUtility::RemoveExtensionName("a.b/c"), "a");
    EXPECT_EQ(PathUtility::RemoveExtensionName("abc"), "abc");
    EXPECT_EQ(PathUtility::RemovePath("a/b/c.txt"), "c.txt");
    EXPECT_EQ(PathUtility::RemovePath("c.txt"), "c.txt");
    EXPECT_EQ(PathUtility::GetPathRoot("/a/b"), "/");
    EXPECT_EQ(PathUtility::GetPathRoot("a/b"), "");
    EXPECT_TRUE(PathUtility::IsPathRooted("/a"));
    EXPECT_FALSE(PathUtility::IsPathRooted("a"));
}

TEST(PathUtilityTest, FullAndRelativePathsAgainstTheWorkingFolder)
{
    const CorvaTest::TempFolder temp;
    temp.Write("work/sub/f.txt", "x");
    // The system reports the working folder with its links resolved, so the expected root must be
    // resolved too, or the string comparisons would fail where the temporary folder lies behind a
    // link.
    const std::string root = std::filesystem::canonical(temp.Path()).string();
    // Declared after temp and therefore destroyed first, so the process has left the folder before
    // temp goes away.
    const WorkingFolder cwd(root + "/work");

    // The result gets a closing slash unless the second argument is false. With false, a slash
    // already in the input is still kept, as /x/./y/ shows.
    EXPECT_EQ(PathUtility::GetFullPath("sub"), root + "/work/sub/");
    EXPECT_EQ(PathUtility::GetFullPath("sub/../other", false), root + "/work/other");
    EXPECT_EQ(PathUtility::GetFullPath("/x/./y/", false), "/x/y/");
    EXPECT_EQ(PathUtility::GetFullPath("/x/a/..", false), "/x");
    EXPECT_EQ(PathUtility::GetFullPath("/", false), "/");
    EXPECT_THROW(PathUtility::GetFullPath(""), std::invalid_argument);

    // The path is cut at its last Assets step, and the second argument says whether that step
    // itself stays. Without such a step the path comes back unchanged.
    EXPECT_EQ(PathUtility::GetRelativePath("/p/Assets/x/y.png"), "Assets/x/y.png");
    EXPECT_EQ(PathUtility::GetRelativePath("/p/Assets/x/y.png", false), "x/y.png");
    EXPECT_EQ(PathUtility::GetRelativePath("/a/Assets/b/Assets/c"), "Assets/c");
    EXPECT_EQ(PathUtility::GetRelativePath("/p/q/y.png"), "/p/q/y.png");
    EXPECT_EQ(PathUtility::GetRelativePath("/p/Assets"), "Assets");
    EXPECT_EQ(PathUtility::GetRelativePath("/p/Assets", false), "");
    EXPECT_EQ(PathUtility::GetRelativePath("Assets/z"), "Assets/z");

    // This form is relative to the working folder, here work, and the second argument says whether
    // that folder's own name leads the result. A closing slash is added even to a file, and a path
    // outside the folder stays absolute.
    EXPECT_EQ(PathUtility::GetRelativePathEx("sub/f.txt"), "work/sub/f.txt/");
    EXPECT_EQ(PathUtility::GetRelativePathEx(root + "/work/sub/f.txt", false), "sub/f.txt/");
    EXPECT_EQ(PathUtility::GetRelativePathEx("/elsewhere/f"), "/elsewhere/f/");
}

TEST(PathUtilityTest, ResolvesReferencesAsUris)
{
    // The reference replaces what follows the last slash of the base, so a base folder must end in
    // a slash. Extra ".." steps stop at the root: from /b/c/, "../../../g" gives "/g". Query and
    // fragment are dropped. Escapes in a reference are decoded, but a plain base path is taken
    // literally, so "%41" stays there.
    const struct
    {
        const char* base;
        const char* reference;
        const char* local;
    } cases[] = {
        {"/root/Assets/a/", "../b.txt", "/root/Assets/b.txt"},
        {"/root/a/file.txt", "other.txt", "/root/a/other.txt"},
        {"/root/a/", "/abs/x", "/abs/x"},
        {"/root/a b/", "c%20d.txt", "/root/a b/c d.txt"},
        {"/p/%41/", "x", "/p/%41/x"},
        {"/p/q/", "..\\r", "/p/r"},
        {"file:///data/x/", "./y/../z", "/data/x/z"},
        {"file://server/share/a", "b", "//server/share/b"},
        {"http://a/b/c/d;p?q", "g", "/b/c/g"},
        {"http://a/b/c/d;p?q", "../../../g", "/g"},
        {"http://a/b/c/d;p?q", "./g/.", "/b/c/g/"},
        {"http://a/b/c/d;p?q", "g?y#s", "/b/c/g"},
        {"http://a/b/c/d;p?q", "", "/b/c/d;p"},
        {"http://a/b/c/d;p?q", "file:///t/../u", "/u"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PathUtility::PathTransToLocalPath(c.base, c.reference), c.local)
            << c.base << " + " << c.reference;
    }
    EXPECT_THROW(PathUtility::PathTransToLocalPath("relative/path", "x"), UriFormatException);
    EXPECT_THROW(PathUtility::PathTransToLocalPath("", "x"), UriFormatException);
    // User, host and port are parsed but do not appear in the local path. The line below takes
    // both ends of the port range, 0 and 65535, and its reference brings its own host, so the base
    // path /a/ is not used.
    EXPECT_EQ(PathUtility::PathTransToLocalPath("http://user@[::1]:8080/a/b", "c"), "/a/c");
    EXPECT_EQ(PathUtility::PathTransToLocalPath("http://h%41st:0/a/", "//other:65535/d"), "/d");
}

TEST(PathUtilityTest, TextThatIsNotUriSyntaxRaisesTheUriFormatError)
{
    // The broken part may sit in the base or in the reference. 99999 is above the highest port,
    // 65535, and "8o" ends in a letter, so both fail as ports and not as hosts.
    const struct
    {
        const char* base;
        const char* reference;
        const char* message;
    } cases[] = {
        {"http://exa mple.com/a", "b", "Invalid URI: The hostname could not be parsed."},
        {"http://a<b/c", "d", "Invalid URI: The hostname could not be parsed."},
        {"http:///a", "b", "Invalid URI: The hostname could not be parsed."},
        {"http://[::1/a", "b", "Invalid URI: The hostname could not be parsed."},
        {"http://[::1]x/a", "b", "Invalid URI: The hostname could not be parsed."},
        {"http://[fe80::g]/a", "b", "Invalid URI: The hostname could not be parsed."},
        {"http://host:99999/a", "b", "Invalid URI: Invalid port specified."},
        {"http://host:8o/a", "b", "Invalid URI: Invalid port specified."},
        {"/root/a/", "http://bad host/x", "Invalid URI: The hostname could not be parsed."},
        {"http://a/b", "//:80/x", "Invalid URI: The hostname could not be parsed."},
        {"http://a/b", "//c:-1/x", "Invalid URI: Invalid port specified."},
    };
    for (const auto& c : cases)
    {
        // Caught by hand because the message matters as well as the type. An exception of another
        // type passes this handler and fails the test.
        try
        {
            PathUtility::PathTransToLocalPath(c.base, c.reference);
            ADD_FAILURE() << c.base << " + " << c.reference << " raised nothing";
        }
        catch (const UriFormatException& error)
        {
            EXPECT_STREQ(error.what(), c.message) << c.base << " + " << c.reference;
        }
    }
    // A file URI and a plain path need no host.
    EXPECT_EQ(PathUtility::PathTransToLocalPath("file:///data/", "x"), "/data/x");
    // With a plain path as base, a leading double slash keeps the server in the result, whereas
    // the http base in the test above drops it.
    EXPECT_EQ(PathUtility::PathTransToLocalPath("/data/", "//server/x"), "//server/x");
}

TEST(PathUtilityTest, TemporaryNamesAndFolder)
{
    // The letters and the digits 0 to 5 make 32 characters, so each one can carry five random
    // bits.
    const std::regex shape("[a-z0-5]{8}\\.[a-z0-5]{3}");
    const std::string name = PathUtility::GetRandomFileName();
    EXPECT_TRUE(std::regex_match(name, shape)) << name;
    EXPECT_NE(PathUtility::GetRandomFileName(), name);

    const std::string folder = PathUtility::GetTempPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    const std::string file = PathUtility::GetTempFileName();
    // Searching backwards from position 0 can match only at the start, so this tests that the name
    // begins with the folder.
    EXPECT_EQ(file.rfind(folder, 0), 0u);
    EXPECT_TRUE(file.ends_with(".tmp"));
    // The call creates the file and does not merely name it: file_size would throw if it were
    // absent. That is why the test removes both files itself.
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    const std::string second = PathUtility::GetTempFileName();
    EXPECT_NE(second, file);
    std::filesystem::remove(file);
    std::filesystem::remove(second);

    // Set only now, so the checks above use the real temporary folder. A folder that does not
    // exist gives an empty path, and creating a file there throws.
    const ScopedEnv missing("TMPDIR", "/nonexistent/corva-utility");
    EXPECT_EQ(PathUtility::GetTempPath(), "");
    EXPECT_THROW(PathUtility::GetTempFileName(), std::runtime_error);
}

TEST(PathUtilityTest, PathComparerKeysAContainerByLooseEquality)
{
    Platform::Runtime::OrderedDictionary<std::string, int, CorvaFramework::PathComparer,
                                         CorvaFramework::PathComparer>
        files;
    // The second line replaces the first entry, as the two spellings compare equal. The third has
    // a closing slash and counts as a different key, so two entries remain.
    files.Add("Data\\Table.xml", 1);
    files.Set("data/table.XML", 2);
    files.Add("data/table.xml/", 3);
    EXPECT_EQ(files.Count(), 2);
    EXPECT_EQ(files.At("DATA/TABLE.XML"), 2);
    // Paths that compare equal must hash alike, or a lookup could miss its key. A fixed hash meets
    // that rule and leaves it to the comparison to tell keys apart.
    EXPECT_EQ(CorvaFramework::PathComparer().GetHashCode("anything"), 0);
}
