#include "framework/gui/controls/GUISliderHooks.h"

#include "framework/base/ClassState.h"

#include <gtest/gtest.h>

#include <string>

using namespace CorvaFramework;

namespace
{

class GUISliderHooksTest : public ::testing::Test
{
protected:
    void TearDown() override { ClassState::ResetAll(); }
};

TEST_F(GUISliderHooksTest, OnlyTheServerSelectionStateSwapsTheTwoLoginArtNames)
{
    struct Case
    {
        int state; // -1: no query installed, 0: another state, 1: server selection
        std::string fill, bg, expectedFill, expectedBg;
    };
    const Case cases[] = {
        {1, "1800608130", "1800608140", "1800408160", "1800200011"},
        {1, "1800608140", "1800608130", "1800608140", "1800608130"},
        {1, "42", "43", "42", "43"},
        {0, "1800608130", "1800608140", "1800608130", "1800608140"},
        {-1, "1800608130", "1800608140", "1800608130", "1800608140"},
    };
    for (const Case& c : cases)
    {
        GUISliderHooks::Current().IsInSelectServer = nullptr;
        if (c.state >= 0)
        {
            GUISliderHooks::Current().IsInSelectServer = [&c] { return c.state == 1; };
        }
        std::string fill = c.fill;
        std::string bg = c.bg;
        SelectServerSliderSprites(fill, bg);
        EXPECT_EQ(fill, c.expectedFill) << c.state << " " << c.fill;
        EXPECT_EQ(bg, c.expectedBg) << c.state << " " << c.bg;
    }
}

TEST_F(GUISliderHooksTest, TheQueryIsClassWideStateThatTestsReset)
{
    GUISliderHooks::Current().IsInSelectServer = [] { return true; };
    ClassState::ResetAll();
    EXPECT_FALSE(GUISliderHooks::Current().IsInSelectServer);
}

} // namespace
