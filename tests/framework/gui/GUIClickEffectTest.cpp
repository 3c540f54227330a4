/*
 * Follows click effects from a direct call on the GUI, through elements that own a particle or
 * template object, to real clicks on a button. The GUI keeps one effect object per effect key and
 * moves it to the latest press instead of creating another. Default effects and numeric particle
 * ids are looked up in the particle table, which the tests fill themselves and which is emptied
 * after each test. Destroyed scene objects are checked only after a further frame.
 */
#include "tests/framework/gui/GuiTestSupport.h"

#include "framework/gui/GUIParticle.h"
#include "framework/gui/GUIPrefab.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/model/PrefabCGameObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/testkit/UiDriver.h"
#include "tables/settings_framework.h"

#include <gtest/gtest.h>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::PointerEventData;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using Platform::Testkit::UiDriver;

class GUIClickEffectTest : public GuiTest
{
protected:
    // Sets only the press position, which is where the effect is expected to appear.
    static PointerEventData Press(float x, float y)
    {
        PointerEventData data;
        data.pressPosition = {x, y};
        return data;
    }
    void TearDown() override
    {
        ParticleCfgDataPool::Instance().Clear();
        GuiTest::TearDown();
    }
};

TEST_F(GUIClickEffectTest, TwoClicksWithOneKeyReuseOneEffectRestartedAtTheSecondPress)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const PointerEventData first = Press(100.0f, 200.0f);
    gui->PlayClickEffect(7, &first);
    ASSERT_EQ(gui->ClickObjs().size(), 1u);
    // Keeps the first effect so that the second click can be shown to reuse the same object, not
    // merely the same key.
    const std::shared_ptr<ParticleCGameObject> effect = gui->ClickObjs().at(7);
    SceneObject* object = effect->Go();
    EXPECT_EQ(object->Name(), "uiclick7");
    EXPECT_EQ(effect->AssetKey(), "7");
    EXPECT_EQ(object->Parent(), gui->RootObject()->Go()) << "below the UI camera";
    EXPECT_EQ(effect->OrderInLayer(), 25000);
    // Uses the conversion expected of the GUI, at depth 100 from the camera, so positions can be
    // compared exactly.
    const auto expect = [this](float x, float y) { return gui->Camera()->ScreenToWorldPoint(Vector3(x, y, 100.0f)); };
    EXPECT_EQ(object->GetTransform().Position(), expect(100.0f, 200.0f));

    const PointerEventData second = Press(640.0f, 10.0f);
    gui->PlayClickEffect(7, &second);
    ASSERT_EQ(gui->ClickObjs().size(), 1u);
    EXPECT_EQ(gui->ClickObjs().at(7), effect);
    EXPECT_EQ(object->GetTransform().Position(), expect(640.0f, 10.0f));
    EXPECT_TRUE(object->ActiveSelf()) << "switched off and on again, which restarts it";

    // Another key gets its own effect next to the first one.
    gui->PlayClickEffect(8, &second);
    EXPECT_EQ(gui->ClickObjs().size(), 2u);

    // The reference reports whether the object lives without owning it; the raw pointer must not
    // be used after the clearing. The test still holds the effect's shared pointer, so the object
    // goes because of the clearing, not because its last owner let go.
    const Platform::Engine::ObjectRef<SceneObject> ref(object);
    gui->ClearPlayClickEffect();
    EXPECT_TRUE(gui->ClickObjs().empty());
    Step();
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(GUIClickEffectTest, ParticleAndTemplateElementsHoldTheirObjectBelowTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // The integer type selects the overload that looks up a particle row. Without a row the
    // element is still created, but it has no particle and its go_1 member stays unset.
    const auto missing = GUIParticle::CreateParticle("fx", uint64_t{4040}, 0, 0, nullptr, 10, 10, false);
    EXPECT_EQ(missing->Particle(), nullptr) << "no such particle row";
    EXPECT_FALSE(missing->HasMember(eUIMember::go_1));

    auto row = std::make_shared<ParticleCfg>();
    row->Id = 9;
    row->ResKey = 123;
    ParticleCfgDataPool::Instance().Add(9, row);
    // Id 9 leads to the row's ResKey 123, which becomes the asset key "123".
    const auto fromRow = GUIParticle::CreateParticle("fx", uint64_t{9}, 0, 0, nullptr, 10, 10, false);
    ASSERT_NE(fromRow->Particle(), nullptr);
    EXPECT_EQ(fromRow->Particle()->AssetKey(), "123");
    EXPECT_EQ(fromRow->Particle()->Go()->Parent(), fromRow->MainGo()->Go());

    // A text key skips the table: no row mentions 456, and it is used as the asset key directly.
    const auto fromKey = GUIParticle::CreateParticle("fx2", std::string("456"), 0, 0, nullptr, 10, 10, false);
    ASSERT_NE(fromKey->Particle(), nullptr);
    EXPECT_EQ(fromKey->Particle()->AssetKey(), "456");
    EXPECT_EQ(fromKey->MainGo()->Go()->Name(), "fx2");

    const auto prefab = GUIPrefab::CreatePrefab("card", "789", 0, 0, nullptr, 10, 10, false);
    ASSERT_NE(prefab->Prefab(), nullptr);
    EXPECT_EQ(prefab->Prefab()->AssetKey(), "789");
    EXPECT_EQ(prefab->Prefab()->Go()->Parent(), prefab->MainGo()->Go());

    // Taken before Destroy, while the elements still hold their objects.
    const Platform::Engine::ObjectRef<SceneObject> effectObject(fromKey->Particle()->Go());
    const Platform::Engine::ObjectRef<SceneObject> prefabObject(prefab->Prefab()->Go());
    fromKey->Destroy();
    prefab->Destroy();
    Step();
    EXPECT_FALSE(effectObject.IsAlive()) << "destroyed with the element";
    EXPECT_FALSE(prefabObject.IsAlive());
}

TEST_F(GUIClickEffectTest, AClickedButtonShowsItsOwnEffectOrTheDefaultOneAlsoWhenDisabled)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto wnd = Wnd("ClickUI");
    // A frame the sprite table lacks fails at once, so the button is ready and shown.
    const auto button =
        GUIButton::CreateButton("Ok", "1800999999", 100, 100, wnd,
                                Platform::Engine::Selectable::Transition::None, "", 80, 40, false, false);
    // Gives the button frames to become ready and shown, since its screen point is measured next
    // and the clicks need something to hit.
    Step(2);
    const std::string path = "UI Camera/_Group_Normal/ClickUI/Ok";
    const Platform::Engine::Vector2 point = UiDriver::ScreenPoint(path);
    // Computed once, as the button does not move: every effect below has to appear at this point.
    const Vector3 pressed = gui->Camera()->ScreenToWorldPoint(Vector3(point.x, point.y, 100.0f));

    ASSERT_TRUE(UiDriver::Click(path).ReachedElement());
    EXPECT_TRUE(gui->ClickObjs().empty()) << "no effect of its own and no default particle row";

    auto row = std::make_shared<ParticleCfg>();
    // Id 9 is the row the default effect is taken from: the clicks that showed nothing before now
    // show its ResKey, 321.
    row->Id = 9;
    row->ResKey = 321;
    ParticleCfgDataPool::Instance().Add(9, row);
    // Each datum a button may carry, and the effect key a click then shows.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"", 321}, {"0", 321}, {"abc", 321}, {"55", 55}};
    for (const auto& [datum, shown] : cases)
    {
        button->SetData("SimClickEffect", datum);
        ASSERT_TRUE(UiDriver::Click(path).ReachedElement()) << datum;
        ASSERT_TRUE(gui->ClickObjs().contains(shown)) << datum;
        EXPECT_EQ(gui->ClickObjs().at(shown)->Go()->GetTransform().Position(), pressed) << datum;
    }

    // A disabled button keeps its effect.
    button->SetData("SimClickEffect", "77");
    // Key 77 has not been shown before, so finding it afterwards proves that this click on the
    // disabled button played it.
    button->Interactable(false);
    ASSERT_TRUE(UiDriver::Click(path).ReachedElement());
    EXPECT_TRUE(gui->ClickObjs().contains(77));
}

} // namespace
} // namespace CorvaTest
