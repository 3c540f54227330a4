// Elements a script makes under no window (a nil parent): "GUI.Destroy" releases them at once, and the
// GUI module's next pass destroys them, as a window's pass destroys its released children; then nothing
// of them is left, neither in the element table nor in the engine, and the script's last reference frees
// them. Real Lua, the production registration.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/UIElement.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::ObjectRef;
using Platform::Engine::SceneObject;

class GUIScriptNoWindowTest : public WindowScriptTest
{
protected:
    struct Watched
    {
        std::string key;
        std::weak_ptr<UIElement> element;
        ObjectRef<SceneObject> go;
    };

    // The elements of these keys, each with its main scene object.
    static std::vector<Watched> Watch(const std::vector<std::string>& keys)
    {
        std::vector<Watched> watched;
        for (const std::string& key : keys)
        {
            for (const auto& [guid, element] : UIElement::Elements())
            {
                if (element->Key() == key)
                {
                    const auto go = element->MainGo();
                    watched.push_back({key, element, ObjectRef<SceneObject>(go ? go->Go() : nullptr)});
                }
            }
        }
        return watched;
    }

    // One pass of the GUI module, which the application's update runs once a frame.
    void Pass()
    {
        gui->Update();
        Step();
    }

    static bool Registered(const std::weak_ptr<UIElement>& element)
    {
        const auto held = element.lock();
        const auto found = held ? UIElement::Elements().find(held->Guid()) : UIElement::Elements().end();
        return found != UIElement::Elements().end() && found->second == held;
    }
};

TEST_F(GUIScriptNoWindowTest, ReleasedElementsWithoutAWindowAreDestroyedInTheNextPassAndFreed)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    Lua("G = GUI.CreateGroup('Loose', 0, 0, nil) T = GUI.CreateText('Label', 'x', 0, 0, G) "
        "B = GUI.CreateButton('Btn', '1800100010', 0, 0, G, Transition.None, 'b', 80, 30) "
        "S = GUI.CreateSprite('Pic', '1800100020', 0, 0, nil)");
    std::vector<Watched> watched = Watch({"Loose", "Label", "Btn", "Pic"});
    ASSERT_EQ(watched.size(), 4u);
    for (const Watched& w : watched)
    {
        ASSERT_NE(w.go.Get(), nullptr) << w.key;
    }

    Lua("GUI.Destroy(G) GUI.Destroy(S)");
    for (const Watched& w : watched)
    {
        EXPECT_TRUE(w.element.lock()->IsDestroy()) << w.key;
        EXPECT_TRUE(Registered(w.element)) << w.key << ": released, not destroyed yet";
    }

    Pass();
    for (const Watched& w : watched)
    {
        EXPECT_FALSE(Registered(w.element)) << w.key;
        EXPECT_EQ(w.go.Get(), nullptr) << w.key << ": its scene object is destroyed";
    }
    Lua("G = nil T = nil B = nil S = nil");
    script->GetMainState()->Collect();
    for (const Watched& w : watched)
    {
        EXPECT_TRUE(w.element.expired()) << w.key << ": nothing keeps it";
    }
}

// Elements under a window keep their road (the window's pass), and an owner that destroys its element at
// once after releasing it destroys it once.
TEST_F(GUIScriptNoWindowTest, ElementsOfAWindowAndElementsTheirOwnerDestroysKeepTheirRoad)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    const auto shop = Wnd("ShopUI");
    Lua("W = GUI.GetWnd('ShopUI') C = GUI.CreateGroup('Child', 0, 0, W) GUI.Destroy(C)");
    std::vector<Watched> child = Watch({"Child"});
    ASSERT_EQ(child.size(), 1u);
    Pass();
    EXPECT_FALSE(Registered(child[0].element));
    EXPECT_EQ(shop->GetChildCount(), 0);

    int destroyed = 0;
    class Counted : public BoxElement
    {
    public:
        int* count = nullptr;

    protected:
        void OnDestroy() override { ++*count; }
    };
    auto owned = UIElement::Create<Counted>("Owned", nullptr, 0, 0, 10, 10, false);
    owned->count = &destroyed;
    owned->Release();
    owned->Destroy();
    EXPECT_EQ(destroyed, 1);
    Pass();
    Pass();
    EXPECT_EQ(destroyed, 1) << "destroyed once";
    EXPECT_FALSE(UIElement::Elements().contains(owned->Guid()));
}

// Elements a script makes under no window and never releases are freed when the application ends: the
// framework's release ends the GUI and closes the script state, and nothing of them is left. Windows live
// on until the application ends.
TEST_F(GUIScriptNoWindowTest, ElementsLeftUnderNoWindowAreFreedWhenTheFrameworkIsReleased)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    const auto shop = Wnd("ShopUI");
    ASSERT_NE(shop, nullptr);
    Lua("G = GUI.CreateGroup('Loose', 0, 0, nil) T = GUI.CreateText('Label', 'x', 0, 0, G) "
        "B = GUI.CreateButton('Btn', '1800100010', 0, 0, G, Transition.None, 'b', 80, 30) "
        "S = GUI.CreateSprite('Pic', '1800100020', 0, 0, nil) "
        "L = { G, T, B, S }");
    std::vector<Watched> watched = Watch({"Loose", "Label", "Btn", "Pic"});
    ASSERT_EQ(watched.size(), 4u);
    Pass();
    CorvaFramework::Framework::Instance().Release();
    for (const Watched& w : watched)
    {
        EXPECT_TRUE(w.element.expired()) << w.key << ": nothing keeps it after the release";
        EXPECT_EQ(w.go.Get(), nullptr) << w.key;
    }
    EXPECT_FALSE(shop->IsDestroy()) << "a window is not destroyed by the GUI's release";
}

} // namespace
} // namespace CorvaTest
