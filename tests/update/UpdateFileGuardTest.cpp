// Which listed update paths the guard takes as the client's own state: any path whose first component
// is a state file or folder, in any letter case, with either separator.

#include <gtest/gtest.h>

#include <string>

#include "update/flow/UpdateFileGuard.h"

namespace
{

using CorvaGame::UpdateFileGuard;

TEST(UpdateFileGuardTest, StateNamesAreRefusedAsAWholePathAndAsAFirstComponent)
{
    struct Case
    {
        std::string path;
        bool state;
    };
    // The true rows come first, then near misses. "Deployment.Settings\\x\\y" is cut at the
    // backslash and matches without regard to case, and a leading "./" is skipped, while
    // "data/deployment.settings" has "data" as its first component and passes. A longer name such
    // as "Records" or "game.mark.bak" is no match, yet "log_content.log.1" is one. Screenshots
    // need both the prefix at the start and the .jpg ending, so "MyScreenshot1.jpg" and the .png
    // are not state.
    const Case cases[] = {
        {"deployment.settings", true},
        {"deployment.settings/x", true},
        {"Deployment.Settings\\x\\y", true},
        {"./deployment.settings", true},
        {"preferences.txt", true},
        {"preferences.txt/x", true},
        {"game.mark", true},
        {"GAME.MARK/inner", true},
        {"jniLibs/libgame.so", true},
        {"jnilibs", true},
        {"archives/archive.png", true},
        {"archive.png", true},
        {"1206864263.png", true},
        {"1206864263.png/x", true},
        {"log_content.log", true},
        {"log_content.log.1", true},
        {"qv_dbg.cert/x", true},
        {"tempforder/a.zip", true},
        {"log/today.txt", true},
        {"Record/1700000000.wav", true},
        {"record", true},
        {"chatRecord/1_2_3/talk.dat", true},
        {"ChatRecord", true},
        {"Screenshot1700000000123.jpg", true},
        {"screenshot1700000000123.JPG", true},
        {"Screenshot1700000000123.jpg/x", true},
        {"data/Record/a.wav", false},
        {"Records/a.wav", false},
        {"chatRecords/a", false},
        {"Screenshot1700000000123.png", false},
        {"MyScreenshot1.jpg", false},
        {"data/deployment.settings", false},
        {"data/preferences.txt", false},
        {"game.mark.bak", false},
        {"jniLibsx/libgame.so", false},
        {"Config/table.png", false},
        {"preferences.txt.old/x", false},
    };
    for (const Case& c : cases)
    {
        // A failed expectation does not stop the loop, so one run names every path that is judged
        // wrongly.
        EXPECT_EQ(UpdateFileGuard::IsClientState(c.path), c.state) << c.path;
    }
}

} // namespace
