/*
 * Tests copying a scene object together with its children and components. Transforms, layers and
 * active flags are copied for the whole subtree, whereas a component is copied only if its type
 * was allowed through ComponentCloning; others are left out with a logged warning. Small component
 * classes stand for the different cases: allowed, registered but not allowed, not registered, and
 * failing while being copied. RegisterCloneables has to run before a test relies on those types
 * being cloneable.
 */
#include "platform/engine/Instantiate.h"
#include "platform/engine/ComponentCloning.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Font.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextCloning.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class InstantiateTest : public EngineTest
{
};

TEST_F(InstantiateTest, CopiesTheSubtreeAsANewRoot)
{
    SceneObject* holder = SceneObject::Create("holder");
    holder->GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* original = SceneObject::Create("effect");
    original->SetParent(holder);
    original->SetLayer(5);
    original->GetTransform().SetLocalPosition({1, 2, 3});
    original->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* part = SceneObject::Create("part");
    part->SetParent(original);
    part->SetLayer(7);
    // An inactive child is copied too and stays inactive in the copy.
    part->SetActive(false);
    part->GetTransform().SetLocalPosition({0, 1, 0});

    SceneObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "effect(Clone)");
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->Layer(), 5);
    // The copy has no parent but keeps the original's place in the world: the holder's (10, 0, 0)
    // plus the local (1, 2, 3).
    EXPECT_TRUE(copy->GetTransform().Position() == Vector3(11, 2, 3));
    EXPECT_TRUE(copy->GetTransform().LocalScale() == Vector3(2, 2, 2));
    ASSERT_EQ(copy->ChildCount(), 1u);
    const SceneObject* partCopy = copy->Child(0);
    EXPECT_NE(partCopy, part);
    EXPECT_EQ(partCopy->Name(), "part");
    EXPECT_EQ(partCopy->Layer(), 7);
    EXPECT_FALSE(partCopy->ActiveSelf());
    EXPECT_TRUE(partCopy->GetTransform().LocalPosition() == Vector3(0, 1, 0));
    // The child was copied, not moved over to the new object.
    EXPECT_EQ(original->ChildCount(), 1u);

    EXPECT_EQ(Instantiate(nullptr), nullptr);
    // A destroyed template reaches the copy as none through the handle that kept it.
    const ObjectRef<SceneObject> kept(original);
    Object::DestroyImmediate(original);
    // The handle answers null once its object is destroyed, so this ends like the null case above.
    // The raw pointer `original` must not be used from here on.
    EXPECT_EQ(Instantiate(kept.Get()), nullptr);
}

// A template component: registered fields, one left out of copies, and what Awake saw.
class Badge : public Platform::Engine::Graphic
{
public:
    std::string caption;
    int count = 0;
    float scale = 1.0f;
    int transient = 0; // registered as non-serialized: not copied
    // Not registered, so it is never copied; it gets its value from Awake alone and thereby shows
    // whether the fields were filled in before that hook.
    std::string captionAtAwake;

protected:
    void Awake() override { captionAtAwake = caption; }
};

// Registered with its field but never passed to Allow, which shows that registration alone does
// not make a component cloneable.
class Unlisted : public Platform::Engine::Behaviour
{
public:
    int value = 0;
};

// Has no type registration at all, so Allow throws for it.
class Unregistered : public Platform::Engine::Behaviour
{
};

// Its copies cannot be made while `failing` is set.
class Fragile : public Platform::Engine::Behaviour
{
public:
    // Shared by all instances, so a test that sets it must reset it. It must be false while the
    // template itself is built, as that runs the same constructor.
    static inline bool failing = false;
    Fragile()
    {
        if (failing)
        {
            throw std::runtime_error("no copy");
        }
    }
};

void RegisterCloneables()
{
    // A local static is initialised once per process, so the classes are defined a single time
    // even though several tests call this function.
    static const bool registered = []
    {
        using namespace Platform::Runtime;
        FieldInfo::Options nonSerialized;
        nonSerialized.nonSerialized = true;
        DefineClass<Badge>("CorvaTest.Badge")
            .Field("caption", &Badge::caption)
            .Field("count", &Badge::count)
            .Field("scale", &Badge::scale)
            .Field("transient", &Badge::transient, nonSerialized)
            .Register();
        DefineClass<Unlisted>("CorvaTest.Unlisted").Field("value", &Unlisted::value).Register();
        DefineClass<Fragile>("CorvaTest.Fragile").Register();
        // Allow comes after the type's Register call, since it throws std::logic_error for a type
        // that is not registered.
        ComponentCloning::Allow<Fragile>();
        ComponentCloning::Allow<Badge>();
        ComponentCloning::Allow<Badge>(); // again: no change
        return true;
    }();
    (void)registered;
}

TEST_F(InstantiateTest, ACloneKeepsItsWhitelistedComponentsWithTheirFieldsAndLeavesOutTheRest)
{
    RegisterCloneables();
    EXPECT_TRUE(ComponentCloning::IsAllowed(typeid(Badge)));
    EXPECT_FALSE(ComponentCloning::IsAllowed(typeid(Unlisted))) << "registered, but not whitelisted";
    EXPECT_THROW(ComponentCloning::Allow<Unregistered>(), std::logic_error);

    SceneObject* window = NewCanvas("Window");
    SceneObject* icon = Element("Icon", window, {10, 20}, {64, 32});
    Badge* badge = icon->AddComponent<Badge>();
    badge->caption = "Gold";
    badge->count = 7;
    badge->scale = 0.5f;
    badge->transient = 99;
    // The raycast flag belongs to the graphic base and is not among the fields registered for
    // Badge, so the copy is expected to keep the default instead.
    badge->SetRaycastTarget(false);
    // A second component of the same type: both must be copied, in the same order and each with
    // its own values.
    Badge* off = icon->AddComponent<Badge>();
    off->caption = "Off";
    off->SetEnabled(false);
    icon->AddComponent<Unlisted>()->value = 3;
    icon->AddComponent<Unregistered>();

    SceneObject* copy = Instantiate(window);
    ASSERT_NE(copy, nullptr);
    SceneObject* iconCopy = copy->FindChild("Icon");
    ASSERT_NE(iconCopy, nullptr);
    const auto badges = iconCopy->GetComponents<Badge>();
    ASSERT_EQ(badges.size(), 2u);
    // The icon carries four components, two Badge, one Unlisted and one Unregistered; only the
    // Badge pair is copied.
    EXPECT_EQ(iconCopy->ComponentCount(), 2u) << "the canvas is not whitelisted either";
    EXPECT_EQ(copy->ComponentCount(), 0u);
    EXPECT_NE(badges[0], badge);
    EXPECT_EQ(badges[0]->caption, "Gold");
    EXPECT_EQ(badges[0]->count, 7);
    EXPECT_EQ(badges[0]->scale, 0.5f);
    EXPECT_EQ(badges[0]->transient, 0);
    EXPECT_EQ(badges[0]->captionAtAwake, "Gold") << "fields are copied before Awake";
    EXPECT_TRUE(badges[0]->Enabled());
    EXPECT_TRUE(badges[0]->RaycastTarget()) << "only registered fields are copied";
    EXPECT_EQ(badges[1]->caption, "Off");
    // The enabled state is carried over even though it is not a registered field.
    EXPECT_FALSE(badges[1]->Enabled());
    EXPECT_FALSE(badges[1]->IsActiveAndEnabled());

    const RectTransform* rect = iconCopy->GetRectTransform();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->SizeDelta(), Vector2(64, 32));
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(10, 20));
    // Equal world corners show that the copied rectangle covers the same area as the original.
    EXPECT_EQ(rect->GetWorldCorners()[0], icon->GetRectTransform()->GetWorldCorners()[0]);
    // One warning for each component left out: the canvas, Unlisted and Unregistered.
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "is not whitelisted for cloning"), 3u)
        << harness.Logs().Text();
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "Unregistered of scene object 'Icon'"), 1u);
}

// A label's template is copied for every label made from it: the copy keeps what the text shows and
// how, and shares its font.
TEST_F(InstantiateTest, AWhitelistedTextIsCopiedWithWhatItShowsAndHow)
{
    // Text has its own call for this; RegisterCloneables does not cover it.
    AllowTextCloning();
    SceneObject* window = NewCanvas("Window");
    SceneObject* label = Element("Sample_InFight", window, {0, 0}, {60, 30});
    Text* text = label->AddComponent<Text>();
    auto font = std::make_shared<Font>("system");
    text->SetFont(font);
    text->SetText("Sample");
    text->SetFontSize(24);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetSupportRichText(false);
    text->SetColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
    text->SetRaycastTarget(false);

    SceneObject* copy = Instantiate(label);
    ASSERT_NE(copy, nullptr);
    const Text* copied = copy->GetComponent<Text>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, text);
    EXPECT_EQ(copied->GetText(), "Sample");
    // Comparing shared pointers compares addresses, so this checks for the very same font object,
    // not an equal one.
    EXPECT_EQ(copied->GetFont(), font);
    EXPECT_EQ(copied->FontSize(), 24);
    EXPECT_EQ(copied->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(copied->SupportRichText());
    EXPECT_EQ(copied->GetColor(), Color(1.0f, 0.5f, 0.25f, 1.0f));
    // Unlike Badge above, the raycast flag is kept for a text.
    EXPECT_FALSE(copied->RaycastTarget());
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "Instantiate leaves out"), 0u) << harness.Logs().Text();
}

TEST_F(InstantiateTest, ACopyThatFailsLeavesNothingBehind)
{
    RegisterCloneables();
    SceneObject* original = SceneObject::Create("Template");
    SceneObject* part = SceneObject::Create("Part");
    part->SetParent(original);
    // Placed on the child, so the failure happens below the root of the subtree being copied.
    part->AddComponent<Fragile>();
    Fragile::failing = true;
    EXPECT_THROW(Instantiate(original), std::runtime_error);
    // EXPECT_THROW does not leave the test when it fails, so the flag is reset in either case and
    // later copies of Fragile work again.
    Fragile::failing = false;
    // Objects already made for the copy must be gone again once the exception arrives, leaving the
    // original as the only root.
    EXPECT_EQ(SceneManager::RootObjects(), (std::vector<SceneObject*>{original}));
    // The same template copies normally once the flag is off, so the failed attempt did it no
    // harm; the original and its clone make two roots.
    ASSERT_NE(Instantiate(original), nullptr);
    EXPECT_EQ(SceneManager::RootObjects().size(), 2u);
}

} // namespace
} // namespace CorvaTest
