// A nil text reaches the "GUI" table's text parameters as null, apart from "": what a script reads
// back, what the element shows, and which window or element a null name finds. Real Lua, the
// production registration.
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/gui/controls/GUISliderLock.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;

// A window with one control of each kind whose text members scripts set, and a window and a child
// under the empty key, so that "" finds something a null name must not.
constexpr const char* kNullUI = R"lua(NullUI = {}
function NullUI.Main()
  local w = GUI.CreateWnd("NullUI", "NullUI", 0, 0)
  NullUI.wnd = w
  NullUI.L = GUI.CreateText("Label", "x", 0, 0, w)
  NullUI.B = GUI.CreateButton("Btn", "1800100010", 0, 0, w, Transition.None, "b", 80, 30)
  NullUI.S = GUI.CreateSprite("Pic", "1800100020", 0, 0, w)
  NullUI.SL = GUI.CreateSlider("Vol", "1800100060", "1800100070", "1800100080", 0, 0, 200, 20, w)
  NullUI.SK = GUI.CreateSliderLock("Lock", "11", "12", "13", 0, 0, 200, 20, w, true)
  NullUI.I = GUI.CreateItemIconBtn("Cell", "1800999999", 0, 0, w, 50, 40)
  NullUI.R = GUI.CreateRawImage(false, "Raw", "", 0, 0, w, 2)
  NullUI.Blank = GUI.CreateGroup("", 0, 0, w)
  GUI.CreateWnd("", "BlankUI", 0, 0)
end
function NullUI.MakeCell() return GUI.CreateItemIconBtn("", "1800999999", 0, 0, nil, 200, 40) end
)lua";

// Each test opens the NullUI window with text served by the fixture's own fonts, then drives the
// "GUI" table with Lua chunks and reads results back as strings.
class GUIScriptNullTextTest : public WindowScriptTest
{
protected:
    // The text services hold a pointer to a member of this fixture, so the saved ones must be back
    // before the fixture is gone. When Open stopped before the swap, m_GuiFonts is still null; the
    // check then leaves the services alone instead of setting null.
    void TearDown() override
    {
        if (TextElementServices() == &fonts)
        {
            SetTextElementServices(m_GuiFonts);
        }
        WindowScriptTest::TearDown();
        ClearFontRows();
    }

    // The fonts are swapped before the window opens, so the window's text elements are made with
    // them in place. The asserts return from this method only, so a test wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"NullUI", kNullUI}}));
        AddFontRows();
        m_GuiFonts = TextElementServices();
        SetTextElementServices(&fonts);
        Lua("GUI.OpenWnd('NullUI')");
        ASSERT_TRUE(WaitForWnd("NullUI"));
        Step();
    }

    // Lua's tostring turns nil into "nil" and leaves "" empty, so the two stay apart. A string
    // 'nil' would look like a real nil, so checks where that matters put type() in front.
    std::string Eval(const std::string& expression) { return Lua("return tostring(" + expression + ")"); }

    // The error a script gets from the statement, or "ok".
    std::string ErrorOf(const std::string& statement)
    {
        // The statement runs inside a function under pcall, so a script error comes back as text
        // to compare and does not fail the Lua call itself.
        return Lua("local ok, err = pcall(function() " + statement +
                   " end) return ok and 'ok' or tostring(err)");
    }

    // Gives null when the window is missing, when no child has the key, or when the child is of
    // another class; callers assert on the result before using it.
    template <class T> std::shared_ptr<T> Element(const std::string& key) const
    {
        const auto wnd = gui->GetWnd("NullUI");
        return std::dynamic_pointer_cast<T>(wnd ? GUIScriptAPI::GetChild(wnd, key) : nullptr);
    }

    InstantFonts fonts;
    ITextElementServices* m_GuiFonts = nullptr;
};

// Each text member goes through four writes: a text, nil, "" and nil again. All of them must
// succeed, and each is read back through the matching getter.
TEST_F(GUIScriptNullTextTest, ATextSetToNilReadsBackAsNilAndOneSetToEmptyAsEmpty)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case
    {
        const char* setter;
        const char* getter;
        const char* obj;
    };
    const Case cases[] = {
        {"SetLabelText", "GetLabelText", "L"},
        {"SetButtonText", "GetButtonText", "B"},
        {"SetButtonSpriteName", "GetButtonSpriteName", "B"},
        {"SetSpriteSpriteName", "GetSpriteSpriteName", "S"},
        {"SetSliderFillImgName", "GetSliderFillImgName", "SL"},
        {"SetSliderBgImgName", "GetSliderBgImgName", "SL"},
        {"SetSliderLockText", "GetSliderLockText", "SK"},
        {"SetItemIconBtnCount", "GetItemIconBtnCount", "I"},
        {"SetItemIconBtnLeftTopName", "GetItemIconBtnLeftTopName", "I"},
        {"SetItemIconBtnRightTopName", "GetItemIconBtnRightTopName", "I"},
        {"SetItemIconBtnLeftBottomName", "GetItemIconBtnLeftBottomName", "I"},
        {"SetItemIconBtnSelectName", "GetItemIconBtnSelectName", "I"},
        {"SetItemIconBtnOutLineName", "GetItemIconBtnOutLineName", "I"},
        {"SetItemIconBtnIconName", "GetItemIconBtnIconName", "I"},
        {"SetItemIconBtnBgName", "GetItemIconBtnBgName", "I"},
        {"SetRawImageCameraData", "GetRawImageCameraData", "R"},
    };
    for (const Case& c : cases)
    {
        const std::string obj = std::string("NullUI.") + c.obj;
        // The call is left open after the comma, for example "GUI.SetLabelText(NullUI.L, ", and
        // each use closes it with "'1800100030')", "nil)" or "'')".
        const std::string set = std::string("GUI.") + c.setter + "(" + obj + ", ";
        // The type goes in front of the value, so nil reads "nil:nil" and an empty text reads
        // "string:". The digits read "string:1800100030", which also shows that they were not
        // turned into a number.
        const std::string read =
            std::string("local v = GUI.") + c.getter + "(" + obj + ") return type(v) .. ':' .. tostring(v)";
        EXPECT_EQ(ErrorOf(set + "'1800100030')"), "ok") << c.setter;
        EXPECT_EQ(Lua(read), "string:1800100030") << c.getter;
        EXPECT_EQ(ErrorOf(set + "nil)"), "ok") << c.setter;
        EXPECT_EQ(Lua(read), "nil:nil") << c.setter << " nil";
        EXPECT_EQ(ErrorOf(set + "'')"), "ok") << c.setter;
        EXPECT_EQ(Lua(read), "string:") << c.setter << " \"\"";
        // The second nil comes straight after "", so a setter that took null and "" for the same
        // value and skipped the write would still read "string:" here.
        EXPECT_EQ(ErrorOf(set + "nil)"), "ok") << c.setter << " after \"\"";
        EXPECT_EQ(Lua(read), "nil:nil") << c.setter << " nil after \"\"";
    }
}

// The element classes' own text members take nil as null too; the table's getters read it back.
TEST_F(GUIScriptNullTextTest, TheClassMembersWriteANilTextAsNull)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case
    {
        const char* set; // %s: the value
        const char* read;
    };
    // The first three write a property and read it through the table; the last one both writes and
    // reads through the button's own methods.
    const Case cases[] = {
        {"NullUI.L.TextString = %s", "GUI.GetLabelText(NullUI.L)"},
        {"NullUI.B.TextString = %s", "GUI.GetButtonText(NullUI.B)"},
        {"NullUI.S.SpriteName = %s", "GUI.GetSpriteSpriteName(NullUI.S)"},
        {"NullUI.B:SetButtonSpriteName(%s)", "NullUI.B:GetButtonSpriteName()"},
    };
    for (const Case& c : cases)
    {
        // Each pair holds two C strings, so all three have one type and can stand in a single
        // braced list: the Lua literal to write, then the type and value expected back.
        for (const auto& [value, expected] : {std::pair{"'1800100030'", "string:1800100030"},
                                              std::pair{"nil", "nil:nil"}, std::pair{"''", "string:"}})
        {
            std::string statement = c.set;
            // Only the first "%s" is replaced, so a form has exactly one. A form without it would
            // make replace throw, as find then gives npos.
            statement.replace(statement.find("%s"), 2, value);
            EXPECT_EQ(ErrorOf(statement), "ok") << statement;
            EXPECT_EQ(Lua(std::string("local v = ") + c.read + " return type(v) .. ':' .. tostring(v)"),
                      expected)
                << statement;
        }
    }
}

// A null caption shows what an empty one shows: an empty label, a hidden button caption, a slide-to-unlock
// caption left as it was.
TEST_F(GUIScriptNullTextTest, ANilTextShowsWhatAnEmptyTextShows)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const auto label = Element<GUILabel>("Label");
    const auto button = Element<GUIButton>("Btn");
    const auto lock = Element<GUISliderLock>("Lock");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(lock, nullptr);
    // The two marker texts keep a missing Text component and a hidden one apart from a caption
    // that is shown but empty, which gives "".
    const auto caption = [](const Platform::Engine::Text* text, bool shown) {
        return text == nullptr ? std::string("<none>") : shown ? text->GetText() : std::string("<hidden>");
    };
    // What is shown is a function, not a value, because it must be read anew after each write. The
    // functions capture the elements by reference, and those outlive the loop below.
    struct Case
    {
        const char* setter;
        std::function<std::string()> shown;
        const char* shownEmpty;
    };
    // The slider lock differs: its getter reads nil back after a nil write, as the first test
    // checks, yet the caption on screen stays "ab".
    const Case cases[] = {
        {"GUI.SetLabelText(NullUI.L, ", [&] { return caption(label->Label(), true); }, ""},
        {"GUI.SetButtonText(NullUI.B, ",
         [&] { return caption(button->LabelText(), button->Label() && button->Label()->Active()); },
         "<hidden>"},
        {"GUI.SetSliderLockText(NullUI.SK, ",
         [&] {
             return caption(lock->LabelText(),
                            lock->LabelText() && lock->LabelText()->GetSceneObject().ActiveSelf());
         },
         "ab"},
    };
    for (const Case& c : cases)
    {
        for (const char* value : {"nil)", "'')"})
        {
            // Writing "ab" before each value gives both rounds the same visible start. It also
            // checks that the button's caption, hidden by the nil round, is shown again before the
            // '' round.
            ASSERT_EQ(ErrorOf(std::string(c.setter) + "'ab')"), "ok") << c.setter;
            EXPECT_EQ(c.shown(), "ab") << c.setter;
            EXPECT_EQ(ErrorOf(std::string(c.setter) + value), "ok") << c.setter << value;
            EXPECT_EQ(c.shown(), c.shownEmpty) << c.setter << value;
        }
    }
}

// Something is stored under the empty key for each kind of look-up: a window, a child, a datum and
// a list cell. A nil name that was read as "" would therefore find it and fail the case.
TEST_F(GUIScriptNullTextTest, ANilNameFindsNoWindowNoChildAndNoDatum)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // MakeCell gives its cells the key "", so once the list is initialised the pool look-up with
    // '' has a cell to find, while the one with nil must not find it.
    Lua("GUI.SetData(NullUI.wnd, '', 'blank') "
        "NullUI.Loop = GUI.CreateLoopScrollRect('Loop', 0, 0, 200, 200, 3, false, {x = 200, y = 40}, "
        "NullUI.wnd) "
        "GUI.RegisterInstantiateTemplate(NullUI.Loop, 'NullUI', 'MakeCell') "
        "GUI.LoopScrollRectInit(NullUI.Loop)");
    struct Case
    {
        const char* expression;
        const char* expected;
    };
    // Most nil look-ups give nil or false. GetData on a real window is different: an unknown nil
    // key gives an empty string, neither nil nor the 'blank' stored under "". With no window at
    // all it gives nil.
    const Case cases[] = {
        {"GUI.GetWnd(nil)", "nil"},
        {"GUI.GetKey(GUI.GetWnd(''))", ""},
        {"GUI.HasWnd(nil)", "false"},
        {"GUI.HasWnd('')", "true"},
        {"GUI.GetChild(NullUI.wnd, nil)", "nil"},
        {"GUI.GetChild(NullUI.wnd, '') == NullUI.Blank", "true"},
        {"GUI.GetChild(NullUI.wnd, nil, false)", "nil"},
        {"GUI.GetChildByPath(NullUI.wnd, nil)", "nil"},
        // An empty path has no parts.
        {"GUI.GetChildByPath(NullUI.wnd, '')", "nil"},
        {"GUI.GetChildByPath(NullUI.wnd, 'Label') == NullUI.L", "true"},
        {"type(GUI.GetData(NullUI.wnd, nil)) .. ':' .. GUI.GetData(NullUI.wnd, nil)", "string:"},
        {"GUI.GetData(NullUI.wnd, '')", "blank"},
        {"GUI.GetData(nil, nil)", "nil"},
        {"GUI.LoopScrollRectGetChildInPool(NullUI.Loop, nil)", "nil"},
        {"GUI.LoopScrollRectGetChildInPool(NullUI.Loop, '') ~= nil", "true"},
        {"GUI.LoopScrollRectGetChildInPool(nil, '')", "nil"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    }
}

TEST_F(GUIScriptNullTextTest, ANilWindowNameOpensClosesLoadsAndDestroysNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Messages();
    // The window is kept here so that the later look-up can be compared with it, which shows that
    // the same window survived and not a new one under the same key.
    const auto blank = gui->GetWnd("");
    ASSERT_NE(blank, nullptr);
    const std::string before = Messages();

    struct Case
    {
        const char* nilForm;
        const char* emptyForm;
        const char* emptyHeard; // the framework message the "" form sends
    };
    // In "ShowWnd(,null)" nothing stands before the comma because the window name is empty, and
    // the null is the parameter the script left out.
    const Case cases[] = {
        {"GUI.OpenWnd(nil)", "GUI.OpenWnd('')", "ShowWnd(,null)"},
        {"GUI.OpenWnd(nil, 'p', false)", "GUI.OpenWnd('', 'p', false)", "ShowWnd(,p)"},
        {"GUI.OpenWndInTop(nil, 'q')", "GUI.OpenWndInTop('', 'q')", "ShowWnd(,q)"},
        {"GUI.CloseWnd(nil)", "GUI.CloseWnd('')", "CloseWnd()"},
    };
    // Messages gives the whole text heard so far, so the expected text starts from what opening
    // the windows sent and grows by one entry per '' form, parted by a space.
    std::string heard = before;
    for (const Case& c : cases)
    {
        // The nil form runs first and must leave the text unchanged; the '' form then shows that
        // the same call does send its message when it has a name.
        EXPECT_EQ(ErrorOf(c.nilForm), "ok") << c.nilForm;
        EXPECT_EQ(Messages(), heard) << c.nilForm << " sends nothing";
        EXPECT_EQ(ErrorOf(c.emptyForm), "ok") << c.emptyForm;
        heard += (heard.empty() ? "" : " ") + std::string(c.emptyHeard);
        EXPECT_EQ(Messages(), heard) << c.emptyForm;
    }

    // LoadScript with a null script name loads and calls nothing.
    Lua("LOG = {}");
    EXPECT_EQ(ErrorOf("GUI.LoadScript('CallerUI', 'Loaded', nil, 'x')"), "ok");
    Step();
    EXPECT_EQ(Lua("return table.concat(LOG, ';')"), "");
    // The same call with a real script name does reach the callback, so the empty LOG above comes
    // from the null name and not from a callback that cannot run.
    EXPECT_EQ(ErrorOf("GUI.LoadScript('CallerUI', 'Loaded', 'PingUI', 'x')"), "ok");
    ASSERT_TRUE(RunUntil([&] { return Lua("return table.concat(LOG, ';')") != ""; }, 30));
    EXPECT_EQ(Lua("return table.concat(LOG, ';')"), "CallerUI.Loaded(x)");

    EXPECT_EQ(ErrorOf("GUI.DestroyWnd(nil)"), "ok");
    Step();
    EXPECT_EQ(gui->GetWnd(""), blank) << "a null key destroys no window";
    EXPECT_FALSE(blank->IsDestroy());
    // Destroying by '' removes the blank window and leaves NullUI, so the empty key is matched as
    // a name of its own.
    EXPECT_EQ(ErrorOf("GUI.DestroyWnd('')"), "ok");
    Step();
    EXPECT_EQ(Eval("GUI.HasWnd('')"), "false");
    EXPECT_EQ(Eval("GUI.HasWnd('NullUI')"), "true");
}

// The faces that keep reading nil as "": for each, a nil text gives what an empty one gives.
TEST_F(GUIScriptNullTextTest, TheFacesThatKeepTheEmptyTextAnswerNilAsTheyAnswerEmpty)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Some forms return a value to compare, two return only whether the call succeeded, and the
    // tween and particle forms show only that neither argument raises an error.
    const char* forms[] = {
        "return tostring(GUI.Get(%s))",
        "return tostring(GUI.GetSpriteResKey(%s))",
        "local ok, err = pcall(GUI.AddStaticResKey, %s) return tostring(ok)",
        "local ok, err = pcall(GUI.AddWhiteName, NullUI.wnd, %s) return tostring(ok)",
        "GUI.PlayTween(NullUI.L, %s) GUI.StopTween(NullUI.L, %s) return 'ok'",
        "GUI.UpdateRoleParticleEffect(NullUI.R, %s) return 'ok'",
    };
    for (const std::string form : forms)
    {
        const auto with = [&form](const std::string& value)
        {
            std::string chunk = form;
            // Every "%s" is filled, as the tween form has two. The search starts over each time
            // and ends because neither nil nor '' contains the mark.
            for (std::size_t at = chunk.find("%s"); at != std::string::npos; at = chunk.find("%s"))
            {
                chunk.replace(at, 2, value);
            }
            return chunk;
        };
        EXPECT_EQ(Lua(with("nil")), Lua(with("''"))) << form;
    }
    // Equal answers alone would also hold if both calls succeeded, so the outcome for nil is
    // pinned here.
    EXPECT_EQ(Lua("local ok = pcall(GUI.AddStaticResKey, nil) return tostring(ok)"), "false")
        << "a null key is no number";
    EXPECT_EQ(Lua("return tostring(GUI.GetSpriteResKey(nil))"), "0");
}

} // namespace
} // namespace CorvaTest
