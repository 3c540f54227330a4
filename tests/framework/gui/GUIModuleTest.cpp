/*
 * Runs the GUI module as a whole: its layer canvases, the UI camera above them, the event system
 * and the list of open windows. Windows hang on the canvas of their layer, and a screen point
 * reaches their elements through the camera. The module's update visits visible windows from front
 * to back and then carries out the removals requested during the pass, so tests that destroy or
 * hide a window call Update before reading the result. The closing test ties the text parser to
 * the module's sprites, whose sizes the inline images take.
 */
#include "tests/framework/gui/GuiTestSupport.h"

#include "framework/gui/GUIPanelGroup.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/kernel/LayerModule.h"
#include "framework/serialization/TextParser.h"
#include "framework/serialization/TextParserItem.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TextLayoutSpacing.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Touch.h"
#include "platform/testkit/UiDriver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Testkit::UiDriver;

// It adds nothing to GuiTest, but googletest names a suite after its fixture class, so these tests
// get a suite of their own.
class GUIModuleTest : public GuiTest
{
};

// Counts clicks on its object.
class ClickCounter : public Platform::Engine::Behaviour, public Platform::Engine::IPointerClickHandler
{
public:
    void OnPointerClick(Platform::Engine::PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

TEST_F(GUIModuleTest, TheModuleIsRegisteredAsTheSeventhAndStartsWithTwelveLayerCanvases)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(gui->Type(), ModuleType::GUIModule);
    EXPECT_TRUE(gui->IsRuning());
    ASSERT_EQ(gui->Groups().size(), 12u);
    ASSERT_EQ(gui->Wnds().size(), 12u);
    struct Layer
    {
        eCanvasGroup group;
        const char* key;
        int32_t minDepth;
        int32_t maxDepth;
    };
    // Six of the twelve layers are checked. Each range spans 5000 depths with both ends included,
    // for example 0 to 4999, and no two ranges overlap.
    const Layer layers[] = {
        {eCanvasGroup::Lowest, "_Group_Lowest", -25000, -20001},
        {eCanvasGroup::FrontOfTheScene_Extend, "_Group_FrontOfTheScene_Extend", -15000, -10001},
        {eCanvasGroup::Main_Extend, "_Group_Main_Extend", -5000, -1},
        {eCanvasGroup::Normal, "_Group_Normal", 0, 4999},
        {eCanvasGroup::Movie, "_Group_Movie", 10000, 14999},
        {eCanvasGroup::TopMost, "_Group_TopMost", 30000, 34999},
    };
    for (const Layer& layer : layers)
    {
        const std::shared_ptr<GUIPanelGroup>& canvas = gui->GetRootGroup(layer.group);
        EXPECT_EQ(canvas->Key(), layer.key);
        EXPECT_EQ(canvas->PanelGroup(), layer.group);
        EXPECT_EQ(canvas->Min_Depth(), layer.minDepth) << layer.key;
        EXPECT_EQ(canvas->Max_Depth(), layer.maxDepth) << layer.key;
        // at() throws for a missing key, so this also proves that the layer has an entry before
        // any window is opened.
        EXPECT_TRUE(gui->Wnds().at(layer.group).empty());
        const auto* object = canvas->PanelGroupObject()->Go();
        EXPECT_EQ(object->Parent(), gui->RootObject()->Go()) << "below the UI camera";
        // The movie canvas lies on object layer 9 and the others here on 5, so a camera mask can
        // show the one without the others.
        EXPECT_EQ(object->Layer(), layer.group == eCanvasGroup::Movie ? 9 : 5) << layer.key;
        EXPECT_NE(canvas->Group(), nullptr);
    }
    // Max names no layer: the lookup throws instead of returning an empty canvas, and the window
    // table has no entry for it.
    EXPECT_THROW(gui->GetRootGroup(eCanvasGroup::Max), std::out_of_range);
    EXPECT_FALSE(gui->Wnds().contains(eCanvasGroup::Max));
}

TEST_F(GUIModuleTest, TheUICameraDrawsTheUILayerOverTheSceneAndCanBeSwitchedToOneLayer)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Platform::Engine::Camera* camera = gui->Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(gui->RootObject()->Go()->Name(), "UI Camera");
    EXPECT_EQ(gui->RootObject()->Go()->Layer(), 5);
    EXPECT_EQ(camera->CullingMask(), LayerModule::UI_MASK);
    EXPECT_FLOAT_EQ(camera->Depth(), 50.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.03f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 110.0f);
    EXPECT_FALSE(camera->UseOcclusionCulling());
    EXPECT_FALSE(camera->AllowHDR());
    // Clearing only the depth keeps the colours already drawn, so the scene stays visible behind
    // the UI.
    EXPECT_EQ(camera->ClearFlags(), Platform::Engine::CameraClearFlags::Depth) << "over the scene camera";
    EXPECT_FALSE(camera->orthographic);
    gui->SetCameraLayer(static_cast<int32_t>(eLayer::Movie));
    // The argument is a layer index, and the mask is the bit at that index: 1 << 9 is 512.
    EXPECT_EQ(camera->CullingMask(), 1 << 9);
    gui->SetCameraLayer(static_cast<int32_t>(eLayer::UI));
    // The mask is replaced, not extended. Bit 9 is gone and only 1 << 5 = 32 is left.
    EXPECT_EQ(camera->CullingMask(), 32);
}

TEST_F(GUIModuleTest, ScreenPointsReachElementsThroughTheUICameraAtAnyScreenSize)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto bag = Wnd("BagUI");
    auto tab = UIElement::Create<BoxElement>("Tab", bag, 10, 20, 200, 100, true);
    // Two different aspect ratios, 16:9 and 19.5:9, so a conversion that is right for only one
    // shape of screen fails.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2340, 1080}})
    {
        Platform::Engine::Screen::SetResolution(width, height);
        // Taken anew in each pass, because the tab's centre moves on screen with the resolution.
        const Platform::Engine::Vector2 centre = UiDriver::ScreenPoint("UI Camera/_Group_Normal/BagUI/Tab");
        // Under a perspective camera a screen point needs a distance to name one place. The
        // distance of the canvas plane puts it on the tab itself, which is why the local z comes
        // out as 0.
        const Platform::Engine::Vector3 local =
            tab->GetPointByScreenPoint({centre.x, centre.y, static_cast<float>(gui->CanvasPlaneDistance)});
        // The top-left pivot puts the rectangle's centre at (w / 2, -h / 2).
        EXPECT_NEAR(local.x, 100.0f, 0.01f) << width;
        EXPECT_NEAR(local.y, -50.0f, 0.01f) << width;
        EXPECT_NEAR(local.z, 0.0f, 0.01f) << width;
    }
}

TEST_F(GUIModuleTest, InputReachesWindowsOnlyWhileTheEventSystemIsOn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(gui->EventSys().Enabled()) << "switched on by the start";
    auto bag = Wnd("BagUI");
    ASSERT_NE(bag, nullptr);
    auto button = UIElement::Create<BoxElement>("Close", bag, 10, 10, 100, 40, true);
    // The scene object owns the counter, so the pointer is good for as long as the button exists.
    auto* counter = button->MainGo()->Go()->AddComponent<ClickCounter>();
    const char* path = "UI Camera/_Group_Normal/BagUI/Close";
    EXPECT_TRUE(gui->IsPointerOverUI(UiDriver::ScreenPoint(path)));

    gui->EnableEvent(false);
    UiDriver::Click(path);
    // The click is dropped, not kept for later: after switching on again, the next one brings the
    // count to 1 and not 2.
    EXPECT_EQ(counter->clicks, 0);
    gui->EnableEvent(true);
    UiDriver::Click(path);
    EXPECT_EQ(counter->clicks, 1);

    // A layer canvas that takes no ray casts lets the pointer through all of its windows.
    gui->GetRootGroup(eCanvasGroup::Normal)->IsRaycastTarget(false);
    EXPECT_FALSE(gui->GetRootGroup(eCanvasGroup::Normal)->Group()->BlocksRaycasts());
    EXPECT_FALSE(gui->IsPointerOverUI(UiDriver::ScreenPoint(path)));
    UiDriver::Click(path);
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(GUIModuleTest, TheMouseAndATouchAreOverTheUIWhenTheEventSystemSawThemThereOrARayCastHitsNow)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto bag = Wnd("BagUI");
    UIElement::Create<BoxElement>("Tab", bag, 10, 20, 200, 100, true);
    Step();
    const char* path = "UI Camera/_Group_Normal/BagUI/Tab";
    const Platform::Engine::Vector2 onTab = UiDriver::ScreenPoint(path);
    // 600 pixels right of the tab's centre, well beyond its edge; the assertion below makes sure
    // that nothing else lies there.
    const Platform::Engine::Vector2 offTab{onTab.x + 600.0f, onTab.y};
    ASSERT_FALSE(gui->IsPointerOverUI(offTab));

    // A finger the event system has never seen: the ray cast at its position answers.
    Platform::Engine::Touch touch;
    touch.fingerId = 3;
    touch.position = onTab;
    EXPECT_TRUE(gui->IsPointerOverUI(touch));
    touch.position = offTab;
    EXPECT_FALSE(gui->IsPointerOverUI(touch));

    // The mouse the event system last took over the window is over the UI.
    UiDriver::Hover(path);
    EXPECT_TRUE(gui->IsPointerOverUI());
}

TEST_F(GUIModuleTest, WindowsAreVisitedAndDrawnFromTheFrontLayerAndHighestDepthDown)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto normal = Wnd("Normal3", eCanvasGroup::Normal, false);
    auto low = Wnd("Top15001", eCanvasGroup::Top, false);
    auto high = Wnd("Top15002", eCanvasGroup::Top, false);
    // The depths are set after registration, so the list is not yet sorted by them.
    normal->Depth(3);
    low->Depth(15001);
    high->Depth(15002);
    // The order is fixed on registration and after a removal pass; a removal re-sorts it.
    auto spare = Wnd("Spare", eCanvasGroup::Lowest);
    // The request only marks the window. The Update that follows takes it out, and that removal
    // brings the new sorting.
    gui->DestroyWnd("Spare");
    gui->Update();

    std::vector<std::string> listed;
    // Each entry pairs the window with its guid.
    for (const auto& [wnd, guid] : gui->WndLists())
    {
        listed.push_back(wnd->Key());
        EXPECT_EQ(guid, wnd->Guid());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Top15002", "Top15001", "Normal3"}));

    // The same rule for two windows: higher layer first, then the higher effective depth.
    auto twin = Wnd("Twin15002", eCanvasGroup::Top, false);
    twin->Depth(15002);
    const struct
    {
        const GUIPanel& a;
        const GUIPanel& b;
        // Each unequal pair is tried both ways round, since a sort needs the sign to flip with the
        // arguments. -1 means that the first window is further to the front.
        int expected;
    } cases[] = {{*high, *low, -1}, {*low, *high, 1}, {*normal, *low, 1}, {*low, *normal, -1},
                 {*high, *twin, 0}, {*normal, *normal, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(WndComparer::Compare(c.a, c.b), c.expected) << c.a.Key() << " " << c.b.Key();
        // The second half of each pair is 0 here, so the result has to come from the windows
        // alone.
        EXPECT_EQ(GUIModule::CompareWndUIElement({gui->GetWnd(c.a.Key()), 0}, {gui->GetWnd(c.b.Key()), 0}),
                  c.expected);
    }
    // With the twin left in, two canvases would tie at 15002 and the lists below would have a
    // fourth name.
    gui->DestroyWnd("Twin15002");
    gui->Update();

    // The pass updates visible windows in that order; a hidden one is left out once it has closed.
    auto hidden = Wnd("Hidden", eCanvasGroup::TopMost);
    hidden->Visible(false);
    gui->Update();
    std::vector<std::string> visited;
    for (const auto& wnd : {normal, low, high, hidden})
    {
        auto probe = UIElement::Create<BoxElement>("Probe", wnd, 0, 0, 1, 1, true);
        // The key is copied into the lambda because wnd ends with each turn of the loop; the list
        // is held by reference so that all probes write to the same one.
        probe->onUpdate = [&visited, key = wnd->Key()] { visited.push_back(key); };
    }
    gui->Update();
    EXPECT_EQ(visited, (std::vector<std::string>{"Top15002", "Top15001", "Normal3"}));
    std::vector<std::string> drawn;
    for (Platform::Engine::Canvas* canvas : Platform::Engine::EventSystem::Current().SortingCanvases())
    {
        drawn.push_back(canvas->GetSceneObject().Name());
    }
    // The reverse of the visiting order: what is drawn last lies on top.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Normal3", "Top15001", "Top15002"})) << "back to front";

    // 15003 beats the other window's 15002, so the result turns from 1 to -1. The value counts
    // only while the flag set on the next line is on.
    low->TempDepth(15003);
    low->IsTempDepth(true);
    EXPECT_EQ(WndComparer::Compare(*low, *high), -1) << "a temporary depth is compared while it is set";
}

TEST_F(GUIModuleTest, AWindowReleasedDuringThePassIsDestroyedAtTheEndOfTheSameFrame)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto bag = Wnd("BagUI");
    auto other = Wnd("Other");
    auto box = UIElement::Create<BoxElement>("Box", bag, 0, 0, 10, 10, true);
    // The request comes from inside the window's own update, while the pass is still walking the
    // windows.
    box->onUpdate = [this] { gui->DestroyWnd("BagUI"); };
    gui->Update();
    // Only Other is left, after a single Update.
    EXPECT_EQ(gui->WndLists().size(), 1u);
    bool isDestroy = false;
    EXPECT_EQ(gui->GetWndReal("BagUI", isDestroy), nullptr);
    // The local shared pointers keep both objects readable for their guids, although the module
    // has let go of them. The child leaves the element table together with its window.
    EXPECT_FALSE(UIElement::Elements().contains(bag->Guid()));
    EXPECT_FALSE(UIElement::Elements().contains(box->Guid()));
    EXPECT_EQ(gui->GetWnd("Other"), other);
}

} // namespace
TEST_F(GUIModuleTest, InlineItemsTakeTheSpriteSizeOfTheModuleAndTheLayoutsLineSpacing)
{
    using CorvaFramework::TextParser;
    Start();
    // The key is the number from the image tag, so the sprite has to be held before the text is
    // parsed.
    CorvaFramework::GUISpriteManager::Instance().AddSpriteFromTexture(
        "1024",
        std::make_shared<Platform::Engine::Texture2D>(30, 21, Platform::Engine::TextureFormat::RGBA32, false),
        Platform::Engine::Vector4(), 0, 100.0f, 0, CorvaFramework::SpriteMeshType::Tight);
    std::optional<std::vector<std::shared_ptr<CorvaFramework::Item>>> items;
    const std::string text = TextParser::ParseItems("a#IMAGE1024#b#IMAGE77#", items);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0]->w, 30);
    EXPECT_EQ((*items)[0]->h, 21);
    EXPECT_EQ((*items)[1]->w, 0) << "a sprite the module does not hold leaves the size at 0";
    EXPECT_EQ((*items)[1]->h, 0);

    // The item sits on the line's bottom less the layout's spacing: 10 + (21 - 2) - 21.
    Platform::Engine::TextLayoutSpacing::SetSpacingY(2.0f);
    // Index 1 is just past the leading a, where the first item begins.
    int32_t index = 1;
    float x = 0.0f, y = 10.0f, lineHeight = 16.0f;
    EXPECT_TRUE(
        TextParser::ParseItem(text, index, x, y, lineHeight, Platform::Engine::Color32{255, 255, 255, 255}));
    Platform::Engine::TextLayoutSpacing::SetSpacingY(0.0f);
    EXPECT_EQ((*items)[0]->y, 8);
    // The pen moves on by the item's width, from 0 to 30.
    EXPECT_EQ(x, 30.0f);
    // The parser keeps its items by id beyond the call, so both are taken out here and none is
    // left for a later test.
    TextParser::RemoveItem((*items)[0]->id);
    TextParser::RemoveItem((*items)[1]->id);
}

} // namespace CorvaTest
