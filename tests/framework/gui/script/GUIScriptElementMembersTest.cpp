// The members a window script reaches on the picture, scroll, tips, texture, model and text element
// objects themselves (not through the "GUI" table), called from real Lua, each checked on the element.
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/GUIGroup.h"
#include "framework/gui/GUILabel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUIUrlText.h"
#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/controls/GUIRawImageModel.h"
#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/gui/controls/GUIScrollRect.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUITips.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "tables/settings_game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::Vector2;
using testing::HasSubstr;

// The bag window; the cloth reader answers the cloth id plus one.
constexpr const char* kBagUI = R"lua(BagUI = {}
function BagUI.Main()
  BagUI.wnd = GUI.CreateWnd("BagUI", "BagUI", 0, 0)
end
ReadTableUtil = {}
function ReadTableUtil.GetClothResIdByClothId(id) return tostring(id + 1) end
function Try(f) local ok, err = pcall(f) return ok and 'ok' or tostring(err) end
function V2(v) return v.x .. ',' .. v.y end
function V3(v) return v.x .. ',' .. v.y .. ',' .. v.z end
function C(c) return c.r .. ',' .. c.g .. ',' .. c.b .. ',' .. c.a end
)lua";

// The size is the sprite's rectangle inside a 128 by 128 texture, and it is what the auto-size
// cases later read back: 40 by 24 for the sword, 80 by 60 for the tip background. The border
// defaults to zero on all sides. The sword passes 4 on each side, so the default-border case has a
// border to find.
std::shared_ptr<Platform::Engine::Sprite> MakeSprite(float w, float h, Platform::Engine::Vector4 border = {})
{
    auto texture = std::make_shared<Platform::Engine::Texture2D>(
        128, 128, Platform::Engine::TextureFormat::RGBA32, false);
    return Platform::Engine::Sprite::Create(texture, Platform::Engine::Rect(0, 0, w, h), {0.5f, 0.5f}, 100.0f,
                                            border);
}

// Reads the size from the scene object's rect transform rather than from the element's own width
// and height, so an auto-size case proves that the new size reached the engine side. There is no
// null check on the way, so the element must already have its main object.
Vector2 RectSize(const UIElement& element)
{
    return element.MainGo()->Go()->GetRectTransform()->SizeDelta();
}

// Opens one bag window per test and swaps in fonts that answer at once. The swap, the tips queue,
// the raw image class state, the model table and the font rows all live outside the fixture
// object, so TearDown has to undo them for the next test.
class GUIScriptElementMembersTest : public WindowScriptTest
{
protected:
    // The font services are put back first, while the fixture's own fonts object is still alive.
    // The window system is torn down next, and the model and font rows go last, after the elements
    // that were made from them.
    void TearDown() override
    {
        // OpenBag can stop before it swaps the services. In that case m_GuiFonts is still null,
        // and restoring it unconditionally would replace working services with nothing.
        if (TextElementServices() == &fonts)
        {
            SetTextElementServices(m_GuiFonts);
        }
        // The queue is static, so a tip left here would still be queued in the next test. The
        // cases that expect exactly one queued tip, with q[1] being that tip, depend on starting
        // from an empty queue.
        GUITips::tipsQueue().clear();
        UIElement::SetTipsQueue(nullptr);
        GUIRawImage::ResetClassState();
        WindowScriptTest::TearDown();
        // Model row 7 sits in a singleton pool and would otherwise still answer lookups in later
        // tests.
        AvatarModelConfigDataPool::Instance().Clear();
        ClearFontRows();
    }

    // A fatal assertion in here leaves this helper but not the test that called it, which is why
    // the caller wraps the call in ASSERT_NO_FATAL_FAILURE. The fonts are swapped before the
    // window opens, so that text made by the window or by later scripts meets the instant ones.
    void OpenBag()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"BagUI", kBagUI}}));
        // Text elements get their font "system" at once.
        AddFontRows();
        // Must be read before the next line overwrites it, since this pointer is the way back to
        // the earlier services in TearDown.
        m_GuiFonts = TextElementServices();
        SetTextElementServices(&fonts);
        Lua("GUI.OpenWnd('BagUI')");
        // BagUI.Main stores the window in BagUI.wnd, which the test script copies to W. Going on
        // before the window exists would leave W nil and every creator without its parent.
        ASSERT_TRUE(WaitForWnd("BagUI"));
        Step();
    }

    // Looks the element up by key among the bag window's children. The result is null when the
    // window is missing, when no child has the key, or when the child is of another class, so a
    // non-null result also confirms the class the creator built.
    template <class T> std::shared_ptr<T> Element(const std::string& key) const
    {
        const auto wnd = gui->GetWnd("BagUI");
        return std::dynamic_pointer_cast<T>(wnd ? GUIScriptAPI::GetChild(wnd, key) : nullptr);
    }

    // Installed by address, so it must not be destroyed while it is still the active service;
    // TearDown takes it out before the fixture goes away.
    InstantFonts fonts;
    // The services that were active before OpenBag, or null as long as OpenBag has not reached the
    // swap.
    ITextElementServices* m_GuiFonts = nullptr;
};

// One window and one set of elements serve the whole test. The cases share a Lua state and build
// on each other, so their order is part of the test.
TEST_F(GUIScriptElementMembersTest, EveryElementMemberAScriptCallsReachesTheElement)
{
    ASSERT_NO_FATAL_FAILURE(OpenBag());
    // The row has to be in the pool before the creators run, because Hero and Cloth ask for model
    // 7. Empty asks for model 0, which this test adds no row for, and it ends up without a prefab.
    auto model = std::make_shared<AvatarModelConfig>();
    model->ID = 7;
    model->ResKey = 191002;
    model->AssetPath = "Assets/Role/hero_body.template";
    AvatarModelConfigDataPool::Instance().Add(model->ID, model);

    // Each element made through its class's own creator.
    Lua("W = BagUI.wnd "
        "S = GUISprite.CreateSprite('Sword', 'sw', 0, 0, W, false, 10, 10, false) "
        "R = GUI.CreateScrollRect('Grid', 0, 100, 200, 200, 0, false, {x = 50, y = 40}, W) "
        "ROW = GUI.CreateGroup('Row', 0, 0, nil) "
        "GUI.CreateText('Name', '', 0, 0, ROW) "
        "T = GUI.CreateTips('Tip', 'bg', 100, 100, W, 300) "
        "X = GUIRawImageTexture.CreateRawImageTexture('Pic', '180020', 0, 0, W, false, 0, 0) "
        "M = GUIRawImageModel.CreateRawImageModel(false, 'Hero', 7, 0, 0, W, 1, false, 0, 0) "
        "N = GUIRawImageModel.CreateRawImageModel(false, 'Empty', 0, 0, 0, W, 1, false, 0, 0) "
        "K = GUIRawImageModel.CreateRawImageModelWithClothId(false, 'Cloth', 7, 0, 0, W, 1, false, 0, 0, 8) "
        "RT = GUIRichText.CreateRichText('Rich', '#ITEMLINK<STR:A,ID:1># and #NPCLINK<STR:B,ID:2>#', 0, 0, "
        "W, "
        "200, 40, 'system', false) "
        "U = GUIUrlText.CreateUrlText('Url', 'hi', 0, 0, W, 0, 0, 'system', true, true, false)");
    // The script's globals are looked up again from C++, so that the effects below check the real
    // element and not just what Lua answers.
    const auto sprite = Element<GUISprite>("Sword");
    const auto scroll = Element<GUIScrollRect>("Grid");
    const auto tip = Element<GUITips>("Tip");
    const auto view = Element<GUIRawImageTexture>("Pic");
    const auto hero = Element<GUIRawImageModel>("Hero");
    const auto empty = Element<GUIRawImageModel>("Empty");
    const auto cloth = Element<GUIRawImageModel>("Cloth");
    const auto rich = Element<GUIRichText>("Rich");
    const auto url = Element<GUIUrlText>("Url");
    // ROW was created with a nil parent, so a search through the window's children cannot find it
    // yet. Its guid, passed back from Lua as text, is used instead.
    const auto row =
        std::dynamic_pointer_cast<GUIGroup>(GUIScriptAPI::GetByGuid(Lua("return GUI.GetGuid(ROW)")));
    // The lambdas below dereference these pointers without checking them, so the test must stop
    // here if one is null or of the wrong class.
    ASSERT_TRUE(sprite && scroll && tip && view && hero && empty && cloth && rich && url && row);
    ASSERT_TRUE(hero->Prefab() && cloth->Prefab());
    EXPECT_EQ(empty->Prefab(), nullptr);
    // Cloth was created with cloth id 8. The script function GetClothResIdByClothId returns
    // tostring(8 + 1), and the prefab holds that answer as the number 9, so both the call into Lua
    // and the conversion from text are covered.
    EXPECT_EQ(cloth->Prefab()->m_ClothResId, 9) << "the cloth id reached the script table reader";
    // The starting width, which the auto-size case must later replace with the picture's 40.
    EXPECT_EQ(sprite->Width(), 10);
    Step(2);
    // The pictures arrive: a bordered sprite, the tip's background and the atlas texture.
    sprite->OnResoureSprite("sw", MakeSprite(40, 24, {4, 4, 4, 4}));
    // The arrival is simulated by calling the handler directly with the name the tip was created
    // with. The picture is 80 by 60 while the tip was asked to be 300 wide, so the later size
    // check cannot pass on the creation size.
    tip->OnResoureSprite("bg", MakeSprite(80, 60));
    // Twice as wide as it is high, so a swap of width and height would show up as 64x128 in the
    // auto-size case.
    view->OnResoure("180020", std::make_shared<Platform::Engine::Texture2D>(
                                  128, 64, Platform::Engine::TextureFormat::RGBA32, false));
    // The width is forced to 10 after the texture has arrived. Without this the view might already
    // be 128 wide, and the later OnAutoSize call would prove nothing.
    Lua("GUI.SetWidth(X, 10) E = GUI.CreateSprite('Extra', '', 0, 0, W, false, 5, 5)");
    // Kept for its guid: a later case adds E to the tip and looks that guid up in tipsChildGuid.
    const auto extra = Element<GUISprite>("Extra");
    ASSERT_NE(extra, nullptr);

    // One script expression, the text it must answer with, and an optional check on the element.
    // The script is placed inside tostring(...), so a case that needs several statements wraps
    // them in a function that it calls at once.
    struct Case
    {
        std::string script; // a chunk whose value is compared through tostring
        std::string expected;
        // Runs right after the script, so it sees the state that this case left behind. It is null
        // where the answer itself is the proof.
        std::function<bool()> effect;
    };
    // Later cases rely on earlier ones. SpriteName is read as 'sw' before another case changes it
    // to 'sw2', the non-number refresh expects the 42 written just before, and CornerMark is set
    // from the icon added one case earlier. The expected preferred sizes are computed while this
    // list is being built, before any case has run, so the cases ahead of them must not alter the
    // rich text's size.
    const std::vector<Case> cases = {
        // Sprite.
        {"S.SpriteName", "sw", [&] { return sprite->SpriteName() == "sw"; }},
        {"(function() S.ImageType = SpriteType.Simple S:SetImageDefaultBorder() return S.ImageType end)()",
         "Sliced", [&] { return sprite->ImageType() == SpriteType::Sliced; }},
        {"Try(function() S:OnAutoSize() end)", "ok", [&] { return RectSize(*sprite) == Vector2(40, 24); }},
        {"(function() S.AutoSize = true return S.AutoSize end)()", "true",
         [&] { return sprite->AutoSize(); }},
        {"(function() S.ImageType = SpriteType.Filled S.ImageFillMethod = SpriteFillMethod.Radial90_TopLeft "
         "S.ImageFillAmount = 0.5 return tostring(S.ImageType) .. ' ' .. tostring(S.ImageFillMethod) .. ' ' "
         ".. "
         "S.ImageFillAmount end)()",
         "Filled Radial90_TopLeft 0.5",
         [&]
         {
             // The amount is read from the engine image and the method from the element, so the
             // case covers both sides. Comparing with == is fine because 0.5 has an exact float
             // value.
             return sprite->Img()->FillAmount() == 0.5f &&
                    sprite->ImageFillMethod() == SpriteFillMethod::Radial90_TopLeft;
         }},
        {"(function() S.Interactable = false return S.Interactable end)()", "false",
         [&] { return !sprite->Interactable(); }},
        {"(function() S.ImageGray = true return S.ImageGray end)()", "true",
         [&] { return sprite->ImageGray(); }},
        {"(function() S.MiniMapMode = true return S.MiniMapMode end)()", "true",
         [&] { return sprite->MiniMapMode(); }},
        {"(function() S.SpriteName = 'sw2' return S.SpriteName end)()", "sw2",
         [&] { return sprite->SpriteName() == "sw2"; }},
        // Scroll rect: a row added by the script, its label written by index.
        {"Try(function() R:AddChild(ROW) end)", "ok",
         [&] {
             // The two trees differ here. The element's parent is the scroll rect, while the scene
             // object hangs under the grid layout's object, so both links are checked.
             return row->ParentElement() == scroll &&
                    row->MainGo()->Go()->Parent() == scroll->GridLayout()->Go();
         }},
        {"(function() R:OnRefresh(0, 42) R:OnRefresh(1, 7) R:OnRefresh(-1, 7) "
         "return GUI.GetLabelText(GUI.GetChild(ROW, 'Name')) end)()",
         "42", nullptr},
        // Data that is no number is taken and changes nothing.
        {"(function() R:OnRefresh(0, 'x') R:OnRefresh(0, {5}) R:OnRefresh(0, true) R:OnRefresh(0, nil) "
         "return GUI.GetLabelText(GUI.GetChild(ROW, 'Name')) end)()",
         "42", nullptr},
        {"(function() R.Horizontal = true R.Vertical = false return tostring(R.Horizontal) .. "
         "tostring(R.Vertical) "
         "end)()",
         "truefalse",
         [&] { return scroll->ScrollRect()->Horizontal() && !scroll->ScrollRect()->Vertical(); }},
        {"(function() R.ChildSize = {x = 80, y = 60} return V2(R.ChildSize) end)()", "80,60",
         [&] { return scroll->ChildSize() == Vector2(80, 60); }},
        {"(function() R.ChildSpacing = {x = 2, y = 3} return V2(R.ChildSpacing) end)()", "2,3",
         [&] { return scroll->ChildSpacing() == Vector2(2, 3); }},
        {"(function() R.ChildAnchor = UIAnchor.Top R.ChildPivot = UIAroundPivot.Bottom "
         "return tostring(R.ChildAnchor) .. ' ' .. tostring(R.ChildPivot) end)()",
         "Top Bottom",
         [&]
         { return scroll->ChildAnchor() == UIAnchor::Top && scroll->ChildPivot() == UIAroundPivot::Bottom; }},
        {"(function() R.ChildControlWidth = true R.ChildControlHeight = true "
         "return tostring(R.ChildControlWidth) .. tostring(R.ChildControlHeight) end)()",
         "truetrue", [&] { return scroll->ChildControlWidth() && scroll->ChildControlHeight(); }},
        {"(function() R.GridLayoutSizeX = 30 R.GridLayoutSizeY = 40 return R.GridLayoutSizeX .. ',' .. "
         "R.GridLayoutSizeY end)()",
         "30,40", [&] { return scroll->GridLayoutSizeX() == 30 && scroll->GridLayoutSizeY() == 40; }},
        {"(function() R.NormalizedPosition = {x = 0, y = 0.25} return V2(R.NormalizedPosition) end)()",
         "0,0.25", [&] { return scroll->NormalizedPosition() == Vector2(0, 0.25f); }},
        {"(function() R.Alignment = TextAnchor.MiddleCenter return R.Alignment end)()", "MiddleCenter",
         [&] { return scroll->Alignment() == Platform::Engine::TextAnchor::MiddleCenter; }},
        // Tips.
        {"T.TipsName", "bg", nullptr},
        {"Try(function() T:OnAutoSize() end)", "ok", [&] { return RectSize(*tip) == Vector2(80, 60); }},
        {"(function() T.TipsName = '' return '[' .. T.TipsName .. ']' end)()", "[]",
         [&] { return tip->TipsName().empty(); }},
        {"(function() T.AutoSize = false return T.AutoSize end)()", "false",
         [&] { return !tip->AutoSize(); }},
        {"(function() T.FontName = 'title' T.FontSize = 20 return T.FontName .. T.FontSize end)()", "title20",
         [&] { return tip->FontName() == "title" && tip->FontSize() == 20; }},
        {"(function() T.hasBtn = true return T.hasBtn end)()", "true", [&] { return tip->hasBtn; }},
        {"(function() GUI.AddIcon(T, 'ic') return GUI.GetKey(T.Icon) end)()", "ic",
         [&] { return tip->Icon && tip->Icon->Key() == "ic"; }},
        {"(function() T.CornerMark = T.Icon return GUI.GetKey(T.CornerMark) end)()", "ic",
         [&] { return tip->CornerMark == tip->Icon; }},
        {"tostring(T.ItemIcon) .. tostring(T.itemIconSprite_Bottom) .. tostring(T.LabelsParent_Scr)",
         "nilnilnil", nullptr},
        {"(function() GUI.AddIcon(T, 'ic', 'item', 'under') return GUI.GetKey(T.ItemIcon) .. ' ' .. "
         "GUI.GetKey(T.itemIconSprite_Bottom) end)()",
         "ItemIcon iconSprite_Bottom", [&] { return tip->ItemIcon() && tip->itemIconSprite_Bottom(); }},
        {"(function() GUI.AddLabel(T, 'Sword', 0) GUI.AddLabel(T, 'Attack', 10, true) "
         "return GUI.GetKey(T.LabelsParent_Scr) end)()",
         "Parent", [&] { return tip->LabelsParent_Scr != nullptr; }},
        {"(function() local q = T.tipsQueue return #q .. tostring(q[1] == T) end)()", "1true", nullptr},
        // Guid to key of each child: the item icon AddIcon made and the element added here among them.
        {"(function() T:AddChild(E) local m = T.tipsChildGuid "
         "return '[' .. m[GUI.GetGuid(E)] .. ' ' .. m[GUI.GetGuid(T.ItemIcon)] .. ']' end)()",
         "[Extra ItemIcon]", [&] { return tip->tipsChildGuid.at(extra->Guid()) == "Extra"; }},
        {"V3(GUITips.GetRealScreenPosition(nil, W))", "0,0,0", nullptr},
        // Texture view.
        {"X.TextureName", "180020", nullptr},
        {"(function() X:OnAutoSize() return GUI.GetWidth(X) .. 'x' .. GUI.GetHeight(X) end)()", "128x64",
         [&] { return view->Width() == 128; }},
        {"(function() X.TextureName = '180021' return X.TextureName end)()", "180021",
         [&] { return view->TextureName() == "180021"; }},
        // Model views: the movement reaches the model child; a view without one ignores it.
        {"(function() M:PlayAnimation(5) N:PlayAnimation(5) return 'ok' end)()", "ok",
         [&] { return hero->Prefab()->m_LastRoleMovement == 5; }},
        // Rich and link texts.
        {"table.concat(RT:GetUrlInfo(), '|')", "STR:A,ID:1|STR:B,ID:2", nullptr},
        {"Try(function() RT:SetUrlColor(1, 10, 20, 30, 40) end)", "ok",
         [&]
         {
             // The index given by the script counts from zero: SetUrlColor(1, ...) colours link B
             // and leaves link A without a colour of its own. Of the values 10, 20, 30, 40 the
             // second must land in g, which shows that the channels are not shifted.
             const auto& links = rich->mRichText()->Model().GetAllUrlInfo();
             return links.size() == 2 && links[1].useMyLinkColor && links[1].g == 20 &&
                    !links[0].useMyLinkColor;
         }},
        {"Try(function() RT:GetReCachePreferreSize() end)", "ok", nullptr},
        {"RT.PreferredWidth .. ',' .. RT.PreferredHeight",
         std::to_string(rich->PreferredWidth()) + "," + std::to_string(rich->PreferredHeight()), nullptr},
        {"Try(function() RT.PreferredWidth = 3 end)", "does not exist", nullptr},
        {"(function() RT.LinkColor = {r = 1, g = 0, b = 0} return C(RT.LinkColor) end)()", "1,0,0,1",
         [&] { return rich->LinkColor() == Platform::Engine::Color(1, 0, 0, 1); }},
        {"(function() RT.ShowUnderline = false return RT.ShowUnderline end)()", "false",
         [&] { return !rich->ShowUnderline(); }},
        {"(function() RT.SpriteMaxHeight = 24 return RT.SpriteMaxHeight end)()", "24",
         [&] { return rich->SpriteMaxHeight() == 24; }},
        {"(function() U.LinkColor = {r = 0, g = 1, b = 0} return C(U.LinkColor) end)()", "0,1,0,1",
         [&] { return url->LinkColor() == Platform::Engine::Color(0, 1, 0, 1); }},
    };
    // The row is the scroll rect's first row object once the script has added it.
    bool rowStored = false;
    // Runs strictly in list order. A failed expectation does not stop the loop, so after one
    // failure later cases may fail merely because they build on it; the first failure is the one
    // to read.
    for (const Case& c : cases)
    {
        // Picks the moment by the script's text: the first case starting with an OnRefresh call,
        // which comes after the AddChild case. Rewording the start of that script would skip the
        // store.
        if (!rowStored && c.script.starts_with("(function() R:OnRefresh"))
        {
            // Gives the scroll rect its row at index 0. In the case that follows, OnRefresh(0, 42)
            // writes the label, while indexes 1 and -1 have no row and must leave the 42 standing.
            scroll->SetMemberObject(22, UIElement::AsObject(row));
            // The next refresh case begins with the same text, and the row must not be stored
            // twice.
            rowStored = true;
        }
        // The expected text may be a part of the answer, which lets an error case name just the
        // telling words, such as 'does not exist', without the position Lua puts in front.
        EXPECT_THAT(Lua("return tostring(" + c.script + ")"), HasSubstr(c.expected)) << c.script;
        if (c.effect)
        {
            EXPECT_TRUE(c.effect()) << c.script;
        }
    }
    // The centre the script reads is the tip placement's own reading of the element.
    const auto position = GUITips::GetRealScreenPosition(sprite, gui->GetWnd("BagUI"));
    // Both sides are formatted to three decimals and compared as text, so float digits beyond that
    // cannot make the C++ and Lua readings differ.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.3f,%.3f,%.3f", position.x, position.y, position.z);
    // Asks for the same sprite in the same window as the C++ call above, so the two answers must
    // agree in all three coordinates.
    EXPECT_EQ(Lua("local p = GUITips.GetRealScreenPosition(S, W) return string.format('%.3f,%.3f,%.3f', p.x, "
                  "p.y, p.z)"),
              expected);
    // Without this the comparison could pass on two zero positions, which is also what the
    // function answers for a nil element.
    EXPECT_NE(position.x, 0.0f) << "moved from the pivot to the centre";
}

} // namespace
} // namespace CorvaTest
