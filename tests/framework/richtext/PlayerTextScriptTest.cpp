// A window script that shows other players' lines marks its rich text for them: whatever length a line
// has, the mark-up stages see the capped player text, while a text of the window's own is kept whole.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/GUIRichText.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "framework/richtext/RichText.h"
#include "framework/text/Utf16.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

using CorvaFramework::RichText;

TEST_F(WindowScriptTest, ARichTextMarkedForPlayersTakesTheCappedPath)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    Lua(R"lua(
Line = string.rep("<size=9999>W</size>", 3420)
Own = GUI.CreateRichText("own", "", 0, 0, nil, 200, 40)
Said = GUI.CreateRichText("said", "", 0, 0, nil, 200, 40)
Said.PlayerTextOnly = true
Own.TextString = Line
Said.TextString = Line
)lua");
    const auto rich = [this](const char* name)
    {
        return std::dynamic_pointer_cast<CorvaFramework::GUIRichText>(
            CorvaFramework::GUIScriptAPI::GetByGuid(Lua(std::string("return GUI.GetGuid(") + name + ")")));
    };
    const auto own = rich("Own");
    const auto said = rich("Said");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(Lua("return tostring(Said.PlayerTextOnly) .. ' ' .. tostring(Own.PlayerTextOnly)"),
              "true false");
    EXPECT_EQ(CorvaFramework::Utf16::Length(said->mRichText()->Model().text()),
              RichText::MaxPlayerTextLength);
    EXPECT_EQ(own->mRichText()->Model().text().size(), 3420u * 19);
    // The element keeps what the window gave it.
    EXPECT_EQ(said->TextString().size(), 3420u * 19);
}

} // namespace
} // namespace CorvaTest
