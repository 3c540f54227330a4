/*
 * Checks the wrapper that loads an object template by a numeric asset key and shows its instance
 * as a child, through key changes, empty and malformed keys, and destruction. A written key only
 * starts a load, so the tests step frames until the main object appears or nothing is pending
 * before they judge the outcome. They judge by the owner's subtree as text, the number of
 * instances not yet given back, the bundles' reference counts and the captured log.
 */
#include "framework/model/PrefabCGameObject.h"
#include "platform/engine/ObjectRef.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/resource/ResourceTestSupport.h"
#include "tests/framework/resource/SceneTree.h"

#include <gtest/gtest.h>

#include <string>

using namespace CorvaFramework;
using Platform::Engine::ObjectRef;
using Platform::Engine::SceneObject;

namespace ResourceTest
{
namespace
{

class PrefabCGameObjectTest : public ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceFixture::SetUp();
        // The two templates differ in their child, body or tail, so the tree text tells which one
        // is shown. Key 3 is a bundle that exists but holds only a texture.
        AddBundle(1, "Role/Hero", "Assets/Role/hero.template",
                  {{"template", "hero", "hero|Transform\nhero/body|MeshRenderer"}});
        AddBundle(2, "Role/Pet", "Assets/Role/pet.template",
                  {{"template", "pet", "pet|Transform\npet/tail|MeshRenderer"}});
        AddBundle(3, "Role/Skin", "Assets/Role/skin.png", {{"texture", "skin", "pixels"}});
        owner = CGameObject::Create("owner");
    }

    // The owner's subtree (the framework's own hidden objects come before it).
    std::string Tree() const
    {
        const std::string tree = SceneTree();
        const std::size_t at = tree.find("owner [");
        // A missing owner gives an empty string, which fails the comparison; substr with npos
        // would throw instead. All text after the owner is kept, to the end of the listing.
        return at == std::string::npos ? std::string() : tree.substr(at);
    }

    bool Loaded(const std::shared_ptr<PrefabCGameObject>& prefab)
    {
        return StepUntil([&] { return prefab->MainGO() != nullptr; });
    }

    // Frames enough for every pending load to have been delivered.
    void Settle()
    {
        StepUntil([&] { return resources->PendingCount() == 0; });
        Step(2);
    }

    // Counts errors that begin with this text; rfind from position 0 is a prefix test. The
    // spelling must stay equal to the logged one, or the count would be 0 whatever happened.
    std::size_t Leaks() const
    {
        std::size_t count = 0;
        for (const std::string& line : logs.Errors())
        {
            count += line.rfind("Resoure leak : ", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    CorvaTest::CDebugCapture logs;
    std::shared_ptr<CGameObject> owner;
};

TEST_F(PrefabCGameObjectTest, LifecycleFromLoadToReplacementToDestruction)
{
    // Set before the wrapper is created, which then starts on the owner's layer. Tests that leave
    // the layer alone see no layer in the tree text.
    owner->Layer(static_cast<int32_t>(eLayer::UI));
    auto prefab = PrefabCGameObject::CreatePrefab("slot", "1", owner);
    EXPECT_EQ(prefab->Key(), "slot");
    EXPECT_EQ(prefab->AssetKey(), "1");
    EXPECT_EQ(prefab->Parent(), owner);
    EXPECT_EQ(Tree(), "owner [active, layer 5]\n  slot [active, layer 5]\n") << "loading";

    ASSERT_TRUE(Loaded(prefab));
    EXPECT_EQ(Tree(), "owner [active, layer 5]\n"
                      "  slot [active, layer 5]\n"
                      "    slot [active, layer 5]\n"
                      "      body [active, layer 5] Platform::Engine::MeshRenderer {enabled=True, sortingOrder=0}\n")
        << "shown: the instance is named after the key and takes the wrapper's layer";
    EXPECT_EQ(prefab->MainGO()->Parent(), prefab);
    EXPECT_EQ(prefab->OutstandingCount(), 1U);
    EXPECT_EQ(Bundle(1)->RefCount(), 2) << "the instance keeps its bundle";

    // Held so that the old main object can still be asked about after the wrapper has let go of
    // it.
    auto first = prefab->MainGO();
    prefab->AssetKey("2");
    EXPECT_TRUE(first->IsDestroy());
    EXPECT_EQ(prefab->MainGO(), nullptr);
    EXPECT_EQ(Tree(), "owner [active, layer 5]\n  slot [active, layer 5]\n") << "given back, loading again";
    ASSERT_TRUE(Loaded(prefab));
    EXPECT_EQ(Tree(), "owner [active, layer 5]\n"
                      "  slot [active, layer 5]\n"
                      "    slot [active, layer 5]\n"
                      "      tail [active, layer 5] Platform::Engine::MeshRenderer {enabled=True, sortingOrder=0}\n");
    // The bundle's count is checked a frame after the exchange. It falls from 2 to 1, as the
    // instance's share is gone.
    Step();
    EXPECT_EQ(Bundle(1)->RefCount(), 1) << "the first bundle is no longer used by an instance";

    // Weak, so that this test does not itself keep the object alive for the last check.
    std::weak_ptr<CGameObject> main = prefab->MainGO();
    prefab->Destroy();
    EXPECT_TRUE(prefab->IsDestroy());
    EXPECT_EQ(Tree(), "owner [active, layer 5]\n");
    EXPECT_EQ(prefab->OutstandingCount(), 0U);
    EXPECT_EQ(Leaks(), 0U);
    EXPECT_FALSE(prefab->HasMember(static_cast<int32_t>(PrefabCGameObject::ePrefabMember::go)));
    // The test's last reference to the wrapper. Were the two to own each other, the main object
    // would outlive this line.
    prefab.reset();
    EXPECT_TRUE(main.expired()) << "the wrapper and its main object do not hold each other";
}

// The second key is written before any frame has run, so the first load is still under way. With
// the same key twice, both results carry key 1 and the key alone cannot tell the stale one; still
// just one instance may appear.
TEST_F(PrefabCGameObjectTest, OnlyTheLatestOfKeysWrittenDuringALoadShows)
{
    struct Case
    {
        const char* what;
        const char* second;
        const char* shownChild;
    };
    const Case cases[] = {{"another key", "2", "tail"}, {"the same key", "1", "body"}};
    for (const Case& c : cases)
    {
        auto prefab = PrefabCGameObject::CreatePrefab("slot", "1", owner);
        prefab->AssetKey(c.second);
        Settle();
        EXPECT_EQ(Tree(), std::string("owner [active]\n  slot [active]\n    slot [active]\n      ") +
                              c.shownChild + " [active] Platform::Engine::MeshRenderer {enabled=True, sortingOrder=0}\n")
            << c.what << ": one instance shows";
        EXPECT_EQ(prefab->OutstandingCount(), 1U) << c.what;
        prefab->Destroy();
        EXPECT_EQ(Leaks(), 0U) << c.what << ": the stale result made no instance";
        // Gives the bundle a frame to be let go, so that the next case starts from a count of 1
        // again.
        Step();
        EXPECT_EQ(Bundle(1)->RefCount(), 1) << c.what;
    }
}

TEST_F(PrefabCGameObjectTest, AnEmptyKeyGivesTheInstanceBackAndLoadsNothing)
{
    auto prefab = PrefabCGameObject::CreatePrefab("slot", "1", owner);
    ASSERT_TRUE(Loaded(prefab));

    // The same key again gives the shown instance back and loads the template anew.
    ObjectRef<SceneObject> shown(prefab->MainGO()->Go());
    // Writing an equal key is not skipped: the instance is gone at once and a new load begins.
    prefab->AssetKey("1");
    EXPECT_FALSE(shown.IsAlive());
    ASSERT_TRUE(Loaded(prefab));
    EXPECT_EQ(prefab->OutstandingCount(), 1U);

    prefab->AssetKey("");
    EXPECT_EQ(prefab->MainGO(), nullptr);
    EXPECT_EQ(prefab->OutstandingCount(), 0U);
    // Nothing is pending, so the empty key was not sent to the resource module as a load.
    EXPECT_EQ(resources->PendingCount(), 0U);
    EXPECT_EQ(Tree(), "owner [active]\n  slot [active]\n");

    // An empty key while a load runs drops that load's result too.
    prefab->AssetKey("2");
    // No frame lies between the two writes, so the load of key 2 is still running when it is
    // dropped.
    prefab->AssetKey("");
    Settle();
    EXPECT_EQ(Tree(), "owner [active]\n  slot [active]\n");
    EXPECT_EQ(prefab->OutstandingCount(), 0U);
    prefab->Destroy();
}

// Covers two late deliveries: one to a wrapper that is destroyed but still held by the test, and
// one after the test has let its wrapper go altogether.
TEST_F(PrefabCGameObjectTest, ALoadFinishingAfterDestructionMakesNothing)
{
    auto destroyed = PrefabCGameObject::CreatePrefab("destroyed", "1", owner);
    auto dropped = PrefabCGameObject::CreatePrefab("dropped", "2", owner);
    destroyed->Destroy();
    ObjectRef<SceneObject> droppedGo(dropped->Go());
    dropped->Parent(nullptr);
    EXPECT_TRUE(dropped->IsDestroy()) << "writing no parent destroys the wrapper";
    EXPECT_FALSE(droppedGo.IsAlive());
    dropped.reset();
    Settle();
    EXPECT_EQ(Tree(), "owner [active]\n");
    EXPECT_EQ(destroyed->OutstandingCount(), 0U);
    EXPECT_EQ(Leaks(), 0U);
}

TEST_F(PrefabCGameObjectTest, AnAssetKeyThatIsNoDecimalNumberRaisesAFormatErrorAndLoadsNothing)
{
    // Creation with a key already parses it, so the error comes out of CreatePrefab itself.
    EXPECT_THROW(PrefabCGameObject::CreatePrefab("bad", "12x", owner), Platform::Runtime::FormatException);
    auto prefab = PrefabCGameObject::CreatePrefab("key", "", owner);
    // Hexadecimal and exponent forms are refused. A lone space is an error too and does not count
    // as the empty key.
    for (const char* key : {"12x", "0x10", "1e3", " "})
    {
        EXPECT_THROW(prefab->AssetKey(key), Platform::Runtime::FormatException) << key;
    }
    // Only digits, so the form is right, but the value is beyond 2147483647 and raises the
    // overflow error instead.
    EXPECT_THROW(prefab->AssetKey("99999999999"), Platform::Runtime::OverflowException);
    EXPECT_EQ(resources->PendingCount(), 0U);
    prefab->AssetKey(" 1 ");
    EXPECT_TRUE(Loaded(prefab)) << "white space round the number is the runtime's form";
    prefab->Destroy();
}

TEST_F(PrefabCGameObjectTest, BadAssetsAreLoggedAndShowNothing)
{
    auto prefab = PrefabCGameObject::CreatePrefab("slot", "", owner);

    // Key 3 has a bundle without a template and key 99 has no bundle; both end in the same kind of
    // message and leave the wrapper empty but usable.
    prefab->AssetKey("3");
    Settle();
    EXPECT_TRUE(logs.Contains("asset 3 holds no object template"));
    prefab->AssetKey("99");
    Settle();
    EXPECT_TRUE(logs.Contains("asset 99 holds no object template"));
    EXPECT_EQ(prefab->MainGO(), nullptr);
    EXPECT_EQ(prefab->OutstandingCount(), 0U);
    EXPECT_EQ(Tree(), "owner [active]\n  slot [active]\n");

    // Something this wrapper did not make is not given back.
    SceneObject* stranger = SceneObject::Create("stranger");
    prefab->UnLoadResource(stranger);
    prefab->UnLoadResource(nullptr);
    EXPECT_TRUE(stranger->IsAlive());
    prefab->Destroy();
}

TEST_F(PrefabCGameObjectTest, ALaterLayerReachesTheMainObjectThroughTheEngineRule)
{
    auto prefab = PrefabCGameObject::CreatePrefab("slot", "1", owner);
    ASSERT_TRUE(Loaded(prefab));
    prefab->Layer(static_cast<int32_t>(eLayer::Role));
    // The layer is written to the wrapper's engine object and reaches the child there, so the
    // child's own wrapper still reports 0.
    EXPECT_EQ(prefab->MainGO()->Go()->Layer(), 20);
    EXPECT_EQ(prefab->MainGO()->Layer(), 0) << "the main wrapper's member is not written";

    // Called through the base, SetParent is the engine parent.
    auto other = CGameObject::Create("other");
    // Only the engine object moves. Parent() goes on naming the owner, so code that needs the real
    // place in the scene must ask the engine object.
    static_cast<CGameObject&>(*prefab).SetParent(other);
    EXPECT_EQ(prefab->Go()->Parent(), other->Go());
    EXPECT_EQ(prefab->Parent(), owner);
    prefab->Destroy();
}

} // namespace
} // namespace ResourceTest
