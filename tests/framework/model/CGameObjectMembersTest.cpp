/*
 * Checks how a game object wrapper and the engine object bound to it keep in step: a test writes
 * through one side and reads the other, so a value that stopped in the member bag, or skipped it,
 * shows up. Wrappers come from Create, or from make_shared followed by SetGameObject where the
 * Recording subclass is needed to list the keys handed to OnChangedMember. Tests that count those
 * keys clear the list after binding, so only their own writes count. Stored values and placements
 * are compared by their bits where ordinary equality would hide a difference.
 */
#include "framework/model/CGameObject.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/ObjectRef.h"
#include "platform/runtime/Boxed.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/resource/SceneTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Quaternion;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using eMember = CGameObject::eMember;
using CorvaTest::CDebugCapture;
using CorvaTest::EngineTest;

namespace
{

// Compares each component within 1e-4, because directions and angles pass through a quaternion and
// come back with rounding: a 90 degree turn about y gives a forward of (1, 0, 0) only up to a tiny
// rest in z. The text names the case, since a failure is reported at these shared lines.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " " << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " " << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " " << actual.ToString();
}

// Keeps the keys in the order they were told, repeats included, and drops the values. A test can
// therefore check both that a write was reported and that it was reported just once.
class Recording : public CGameObject
{
public:
    std::vector<int32_t> changed;

protected:
    void OnChangedMember(int32_t key, const SValue&) override { changed.push_back(key); }
};

class CGameObjectMembersTest : public EngineTest
{
protected:
    // The test framework builds a new fixture for each test, so the lines counted here come from
    // the running test alone. As a member of the derived class it starts after the engine
    // fixture's constructor and ends before its destructor.
    CDebugCapture logs;
};

// The engine object is turned before it is bound, so the first three reads can only be right if
// binding copied the values. The second half goes the other way, from a wrapper's setter to the
// engine.
TEST_F(CGameObjectMembersTest, AxesAndEulerAnglesTurnTheObjectAndAreCopiedAtBinding)
{
    SceneObject* go = SceneObject::Create("hero");
    go->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto wrapper = CGameObject::Create("hero", go);
    ExpectNear(wrapper->Forward(), {1, 0, 0}, "forward copied");
    ExpectNear(wrapper->EulerAngles(), {0, 90, 0}, "euler copied");
    ExpectNear(wrapper->LocalEulerAngles(), {0, 90, 0}, "local euler copied");

    struct Case
    {
        const char* what;
        // The wrapper's getter and setter share one name; this pointer type is what picks the
        // overload taking a Vector3.
        void (CGameObject::*write)(Vector3);
        Vector3 value;
        Vector3 (Platform::Engine::Transform::*read)() const;
    };
    // All cases turn the same object one after another. That works because each write sets an
    // absolute direction or angle and does not add to the turn left by the case before. The angles
    // stay away from 90 degrees about x, where several triples describe the same turn and the one
    // read back could differ from the one written.
    const Case cases[] = {
        {"forward", &CGameObject::Forward, {0, 0, -1}, &Platform::Engine::Transform::forward},
        {"right", &CGameObject::Right, {0, 1, 0}, &Platform::Engine::Transform::right},
        {"up", &CGameObject::Up, {1, 0, 0}, &Platform::Engine::Transform::up},
        {"eulerAngles", &CGameObject::EulerAngles, {30, 45, 0}, &Platform::Engine::Transform::eulerAngles},
        {"localEulerAngles",
         &CGameObject::LocalEulerAngles,
         {0, 0, 60},
         &Platform::Engine::Transform::localEulerAngles},
    };
    for (const Case& c : cases)
    {
        ((*wrapper).*c.write)(c.value);
        // Read from the engine's transform and not from the wrapper, which could answer from its
        // bag without having turned anything.
        ExpectNear((go->GetTransform().*c.read)(), c.value, c.what);
    }
}

// Both calls act on the engine's transform and pass the bag by, so afterwards the wrapper's
// Rotation and Forward no longer describe the object. Code that needs the real direction after
// them has to ask the transform.
TEST_F(CGameObjectMembersTest, RotateAndLookAtTurnTheEngineObjectButNotTheMembers)
{
    auto wrapper = CGameObject::Create("hero");
    wrapper->Rotate({0, 90, 0});
    ExpectNear(wrapper->Go()->GetTransform().forward(), {1, 0, 0}, "rotated");
    EXPECT_EQ(wrapper->Rotation(), Quaternion::identity()) << "the bag keeps what was written";

    // LookAt takes a point, not a direction: seen from the origin, (0, 0, -10) gives a forward of
    // (0, 0, -1).
    wrapper->LookAt({0, 0, -10});
    ExpectNear(wrapper->Go()->GetTransform().forward(), {0, 0, -1}, "looking");
    ExpectNear(wrapper->Forward(), {0, 0, 1}, "forward member kept");

    // A destroyed wrapper has no object to turn. Both calls must simply return; nothing is
    // expected below because the failure would be a crash.
    wrapper->Destroy();
    wrapper->Rotate({0, 90, 0});
    wrapper->LookAt({1, 0, 0});
}

// The flag is set in the engine before binding, so the first read shows the copy. The writes then
// show that an equal value is neither applied nor told.
TEST_F(CGameObjectMembersTest, TheStaticFlagIsCopiedAndWrittenThroughTheBag)
{
    SceneObject* go = SceneObject::Create("rock");
    go->SetStatic(true);
    auto wrapper = std::make_shared<Recording>();
    wrapper->SetGameObject("rock", go, false, false, false);
    EXPECT_TRUE(wrapper->isStatic());

    wrapper->changed.clear();
    wrapper->isStatic(true);
    EXPECT_TRUE(wrapper->changed.empty()) << "equal to the engine's flag: the rule stops";
    wrapper->isStatic(false);
    EXPECT_FALSE(go->IsStatic());
    // Exactly one key after two writes: the list was cleared before the first, and only the change
    // from true to false is told.
    EXPECT_EQ(wrapper->changed, std::vector<int32_t>{static_cast<int32_t>(eMember::isStatic)});
}

// The parent's size of 200 by 100 is the base for the numbers below. The helpers change the
// engine's rect only, so the bag's SizeDelta stays at the zero it had from binding.
TEST_F(CGameObjectMembersTest, RectSizeHelpersActOnlyOnARectTransform)
{
    auto panel = CGameObject::Create("panel", nullptr, true);
    auto item = CGameObject::Create("item", nullptr, true);
    panel->Go()->GetRectTransform()->SetSizeDelta({200, 100});
    item->SetParent(panel);

    item->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 50);
    RectTransform* rect = item->Go()->GetRectTransform();
    EXPECT_EQ(rect->AnchorMin().x, 0.0f);
    EXPECT_EQ(rect->AnchorMax().x, 0.0f);
    EXPECT_EQ(rect->SizeDelta().x, 50.0f);
    EXPECT_EQ(rect->OffsetMin().x, 10.0f) << "the left edge sits the inset in from the parent's";
    // The inset from the top counts downwards while y grows upwards, so an inset of 5 reads as an
    // upper offset of -5.
    item->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
    EXPECT_EQ(rect->OffsetMax().y, -5.0f);
    EXPECT_EQ(rect->SizeDelta().y, 20.0f);

    // With anchors from 0 to 1 the rect stretches with its parent and its width is the parent's
    // width plus the size delta. A width of 150 in a parent of 200 therefore needs a delta of 200
    // less 50, that is -50.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    item->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_EQ(rect->GetRect().width, 150.0f);
    EXPECT_EQ(rect->SizeDelta().x, -50.0f);
    EXPECT_EQ(item->SizeDelta(), Vector2::zero()) << "the bag is not updated";

    // Without a rect transform both calls do nothing, and above all they must not add one to the
    // object.
    auto plain = CGameObject::Create("plain");
    plain->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
    plain->ForceRebuildLayoutImmediate();
    EXPECT_EQ(plain->Go()->GetRectTransform(), nullptr);
}

TEST_F(CGameObjectMembersTest, ForceRebuildLayoutImmediateLaysTheBoundRectOutAtOnce)
{
    auto box = CGameObject::Create("box", nullptr, true);
    auto row = CGameObject::Create("row", nullptr, true);
    row->SetParent(box);
    row->Go()->AddComponent<Platform::Engine::LayoutElement>()->SetPreferredHeight(33);
    auto* group = box->Go()->AddComponent<Platform::Engine::VerticalLayoutGroup>();
    // With forced expansion on, the group would share out its spare height among the children, and
    // the row's height would no longer be its preferred 33.
    group->SetChildForceExpandHeight(false);
    box->ForceRebuildLayoutImmediate();
    EXPECT_EQ(row->Go()->GetRectTransform()->GetRect().height, 33) << "laid out without a frame";
}

// The parent member can hold two kinds of thing, a wrapper or an engine transform, and each way of
// reading it answers differently for the kind it does not expect. The steps share one child and
// build on each other, so their order matters.
TEST_F(CGameObjectMembersTest, TheParentMemberHoldsAWrapperOrATransform)
{
    auto root = CGameObject::Create("root");
    auto child = CGameObject::Create("child");
    child->SetParent(root);
    EXPECT_EQ(child->GetMember<CGameObject>(eMember::parent), root);
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(child->Go()->Parent(), root->Go());
    {
        // The child holds its parent wrapper weakly: a parent holding its child keeps no cycle alive.
        auto owner = CGameObject::Create("owner");
        auto owned = CGameObject::Create("owned");
        owned->SetParent(owner);
        std::weak_ptr<CGameObject> watch = owner;
        // Drops the only strong reference the test has. Were the member to hold a strong one, the
        // wrapper would live on and the weak pointer would not expire.
        owner.reset();
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(owned->Parent(), nullptr) << "a parent wrapper that is gone reads as none";
        EXPECT_EQ(owned->GetMember<CGameObject>(eMember::parent), nullptr);
    }

    // An engine transform: the wrapper read answers none, the transform read the transform.
    SceneObject* holder = SceneObject::Create("holder");
    child->SetTransformParent(&holder->GetTransform());
    EXPECT_EQ(child->Go()->Parent(), holder);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->ParentTransform(), &holder->GetTransform());
    // The two wrapper reads differ here: Parent answers null when a transform is stored, while the
    // typed read throws because the stored object is of another type. Null from the typed read is
    // kept for an absent or expired parent.
    EXPECT_THROW(child->GetMember<CGameObject>(eMember::parent), Platform::Runtime::BoxedCastError);

    // Once the holder is gone the member no longer reaches it.
    child->Go()->SetParent(nullptr);
    // The child was taken off the holder in the engine first, since destroying an object takes its
    // children along and the steps below still need the child's object. The member was not told of
    // that and still names the holder's transform.
    Platform::Engine::Object::DestroyImmediate(holder);
    EXPECT_EQ(child->ParentTransform(), nullptr);

    // Another object leaves the parent as it is; nil detaches.
    child->SetParent(root);
    child->SetMember(eMember::parent, std::make_shared<const Platform::Runtime::Boxed>(
                                          Platform::Runtime::Boxed(std::string("x"))));
    EXPECT_EQ(child->Go()->Parent(), root->Go());
    child->SetMember(eMember::parent, SValue::Nil);
    EXPECT_EQ(child->Go()->Parent(), nullptr);
    // Nil not only detaches the object but removes the key, so the member reads as absent and not
    // as a stored null.
    EXPECT_FALSE(child->HasMember(eMember::parent));
}

TEST_F(CGameObjectMembersTest, TypedReadsWarnOnTextAndLogNonObjects)
{
    auto wrapper = CGameObject::Create("hero");
    EXPECT_EQ(wrapper->GetMember<std::string>(eMember::name), "hero");
    EXPECT_EQ(wrapper->GetMember<std::string>(eMember::name), "hero");
    int warnings = 0;
    // Counts whole lines that match exactly. The text is read twice so that a warning given only
    // the first time would fail, and binding the wrapper must not add a line of its own.
    for (const std::string& line : logs.Texts())
    {
        warnings += line == "not use GetMember<string>" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2) << "every typed text read warns";

    // A plain value read as an object gives null and a log line naming its kind, where a stored
    // object of the wrong type throws. An absent member, read last, gives null as well.
    EXPECT_EQ(wrapper->GetMember<CGameObject>(eMember::position), nullptr);
    EXPECT_TRUE(logs.Contains("SValue Vector3 is not  ObjType "));
    EXPECT_EQ(wrapper->GetMember<CGameObject>(eMember::parent), nullptr) << "absent";
}

// Binding copies the placement and the parent into the bag and must not move the object while
// doing so. Every value differs from its default, so a reset to zero, one or identity would show.
// With the holder at x = 10, a mix-up of world and local position would show too, as 11 in place
// of 1.
TEST_F(CGameObjectMembersTest, BindingAParentedObjectStoresTheParentAndKeepsItsPlacement)
{
    SceneObject* holder = SceneObject::Create("holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    SceneObject* go = SceneObject::Create("go");
    go->SetParent(holder);
    // Set after the parent, so that these values are relative to the holder.
    go->GetTransform().SetLocalPosition({1, 2, 3});
    go->GetTransform().SetLocalScale({2, 2, 2});
    go->GetTransform().SetLocalRotation(Quaternion::Euler(0, 30, 0));

    auto wrapper = CGameObject::Create("go", go);
    EXPECT_EQ(go->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(go->GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(go->GetTransform().LocalRotation(), Quaternion::Euler(0, 30, 0));
    EXPECT_EQ(wrapper->ParentTransform(), &holder->GetTransform());
    EXPECT_EQ(wrapper->LocalScale(), Vector3(2, 2, 2));

    // Bound again to a top-level object: no parent is kept from the old one.
    wrapper->SetGameObject("free", SceneObject::Create("free"), false, false, false);
    EXPECT_FALSE(wrapper->HasMember(eMember::parent));
    EXPECT_EQ(wrapper->Go()->Parent(), nullptr);
}

TEST_F(CGameObjectMembersTest, DestroyingAChildDetachesItAndLetsGoOfTheParent)
{
    auto root = CGameObject::Create("root");
    auto child = CGameObject::Create("child");
    child->SetParent(root);
    std::weak_ptr<CGameObject> watch = root;
    child->Destroy();
    EXPECT_FALSE(child->HasMember(eMember::parent));
    // The test's own reference is the last one let go, so any strong reference left in the
    // destroyed child would keep the weak pointer from expiring.
    root.reset();
    EXPECT_TRUE(watch.expired()) << "the destroyed child no longer holds its parent wrapper";
}

} // namespace

namespace
{

using ResourceTest::SceneTree;

// The scene is compared as text: one line for each object, children indented by two blanks and
// listed in sibling order. An object too many, missing or in the wrong place changes the text,
// which checks on single objects could overlook. Each step starts from the scene the last one
// left.
TEST_F(CGameObjectMembersTest, TheSceneAfterEachStepOfParentingAndDestruction)
{
    auto root = CGameObject::Create("root");
    auto a = CGameObject::Create("a");
    auto b = CGameObject::Create("b");
    EXPECT_EQ(SceneTree(), "root [active]\na [active]\nb [active]\n");

    a->SetParent(root);
    b->SetParent(root);
    // The child b was added second and so stands at index 1; this moves it before a, and the
    // wrapper's own sibling value must follow to 0.
    b->SetAsFirstSibling();
    EXPECT_EQ(b->Sibling(), 0);
    EXPECT_EQ(SceneTree(), "root [active]\n  b [active]\n  a [active]\n");

    a->Layer(static_cast<int32_t>(eLayer::Role));
    b->Active(false);
    EXPECT_EQ(SceneTree(), "root [active]\n  b [inactive]\n  a [active, layer 20]\n");

    // Let go: the object stays where it is.
    b->Destroy(false);
    EXPECT_EQ(SceneTree(), "root [active]\n  b [inactive]\n  a [active, layer 20]\n");

    // Destroyed at once, with what hangs below it.
    auto leaf = CGameObject::Create("leaf");
    leaf->SetParent(a);
    a->Destroy();
    EXPECT_EQ(SceneTree(), "root [active]\n  b [inactive]\n");
    // The leaf's object went with its parent, but nobody called Destroy on the leaf's wrapper. A
    // null Go() therefore does not imply IsDestroy(), and code holding a wrapper has to allow for
    // both states.
    EXPECT_FALSE(leaf->IsDestroy()) << "the leaf's wrapper only sees its object gone";
    EXPECT_EQ(leaf->Go(), nullptr);

    // An empty wrapper goes back to the shared pool and hangs there inactive.
    auto empty = CGameObject::CreateEmpty("bare");
    empty->SetParent(root);
    const std::string shown = SceneTree();
    // Cut off where the pool's root begins, because the idle objects below it are not what this
    // step checks. If the pool is not in the text, find gives npos and the whole text is compared.
    EXPECT_EQ(shown.substr(0, shown.find("EmptyPool [")), "root [active]\n  b [inactive]\n  bare [active]\n");
    empty->Destroy();
    const std::string back = SceneTree();
    EXPECT_EQ(back.substr(0, back.find("EmptyPool [")), "root [active]\n  b [inactive]\n");
    EXPECT_NE(back.find("EmptyPool [active, survives scene loads]\n"), std::string::npos);
    // The line break and the two blanks pin the depth: the object must hang directly below a
    // top-level object. The cut text above has already shown that this is not root.
    EXPECT_NE(back.find("\n  bare [inactive]\n"), std::string::npos) << back;
    EXPECT_EQ(root->Go()->ChildCount(), 1U);
}

} // namespace

namespace
{

// Compares by bits because the kinds' own equality accepts small differences, which would hide
// that one side kept the old value and the other stored the new one. The type is compared first,
// since values of different kinds could still convert to the same vector, quaternion and number.
bool SameBits(const SValue& a, const SValue& b)
{
    if (a.type != b.type)
    {
        return false;
    }
    const Vector3 va = a.ToVector3();
    const Vector3 vb = b.ToVector3();
    const Quaternion qa = a.ToQuaternion();
    const Quaternion qb = b.ToQuaternion();
    return std::memcmp(&va, &vb, sizeof va) == 0 && std::memcmp(&qa, &qb, sizeof qa) == 0 &&
           a.ToInt32() == b.ToInt32();
}

// Compares the local placement only. The objects it is used on share one parent, so equal local
// values mean an equal placement in the world too.
bool SameBits(const Platform::Engine::Transform& a, const Platform::Engine::Transform& b)
{
    const Vector3 pa = a.LocalPosition(), pb = b.LocalPosition();
    const Quaternion ra = a.LocalRotation(), rb = b.LocalRotation();
    const Vector3 sa = a.LocalScale(), sb = b.LocalScale();
    return std::memcmp(&pa, &pb, sizeof pa) == 0 && std::memcmp(&ra, &rb, sizeof ra) == 0 &&
           std::memcmp(&sa, &sb, sizeof sa) == 0;
}

} // namespace

// The placement setters store and apply without boxing first; each must do what a boxed write of the
// same value through the bag does: the stored value (an equal one keeps the old), the engine object and
// the notices, also after another kind was written to the member.
TEST_F(CGameObjectMembersTest, PlacementSettersDoWhatABoxedWriteDoes)
{
    using Vector3Setter = void (CGameObject::*)(Vector3);
    using RotationSetter = void (CGameObject::*)(Quaternion);
    // Exactly one of the two setters is set in a row. The other stays null, and the loop below
    // chooses the call by testing for that.
    struct Case
    {
        const char* what;
        eMember key;
        Vector3Setter vector = nullptr;
        RotationSetter rotation = nullptr;
    };
    const Case cases[] = {
        {"position", eMember::position, &CGameObject::Position},
        {"localPosition", eMember::localPosition, &CGameObject::LocalPosition},
        {"localScale", eMember::localScale, &CGameObject::LocalScale},
        {"forward", eMember::forward, &CGameObject::Forward},
        {"right", eMember::right, &CGameObject::Right},
        {"up", eMember::up, &CGameObject::Up},
        {"eulerAngles", eMember::eulerAngles, &CGameObject::EulerAngles},
        {"localEulerAngles", eMember::localEulerAngles, &CGameObject::LocalEulerAngles},
        {"rotation", eMember::rotation, nullptr, &CGameObject::Rotation},
        {"localRotation", eMember::localRotation, nullptr, &CGameObject::LocalRotation},
    };
    // Far, then within the kinds' equality (kept, not told), then just outside it, then the same again.
    const Vector3 vectors[] = {
        {0.3f, 0.6f, 0.7f}, {0.300002f, 0.6f, 0.7f}, {0.30002f, 0.6f, 0.7f}, {0.30002f, 0.6f, 0.7f}};
    // A turn by 0.01 degree changes the dot product of the two quaternions by about 4e-9, too
    // little for a float next to 1 to show. A whole degree changes it by about 4e-5, which does
    // show.
    const Quaternion turns[] = {Quaternion::Euler(10, 20, 30), Quaternion::Euler(10.01f, 20, 30),
                                Quaternion::Euler(11, 20, 30), Quaternion::Euler(11, 20, 30)};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The parent stands off the origin and is turned by 45 degrees, so world and local values
        // differ. A setter that took one for the other would place its object differently from the
        // boxed write.
        auto parent = CGameObject::Create("parent");
        parent->Position({1, 2, 3});
        parent->Rotation(Quaternion::Euler(0, 45, 0));
        auto typed = std::make_shared<Recording>();
        typed->SetGameObject("typed", SceneObject::Create("typed"), false, false, false);
        auto boxed = std::make_shared<Recording>();
        boxed->SetGameObject("boxed", SceneObject::Create("boxed"), false, false, false);
        typed->SetParent(parent);
        boxed->SetParent(parent);
        // Another kind in the member first: the general comparison decides the first write.
        typed->SetMember(c.key, SValue(3));
        boxed->SetMember(c.key, SValue(3));
        for (size_t step = 0; step < 4; ++step)
        {
            SCOPED_TRACE(step);
            // Cleared at each step, so the lists compare what this one write told and a difference
            // cannot be evened out by a later step.
            typed->changed.clear();
            boxed->changed.clear();
            if (c.vector != nullptr)
            {
                ((*typed).*c.vector)(vectors[step]);
                boxed->SetMember(c.key, SValue::Ctor(vectors[step]));
            }
            else
            {
                ((*typed).*c.rotation)(turns[step]);
                boxed->SetMember(c.key, SValue::Ctor(turns[step]));
            }
            EXPECT_EQ(typed->changed, boxed->changed);
            // At the second step 0.300002 is written over 0.3. Ordinary equality could not tell
            // which of the two is stored; the bits can.
            EXPECT_TRUE(SameBits(typed->GetMember(c.key), boxed->GetMember(c.key)));
            EXPECT_TRUE(SameBits(*typed->GetTransform(), *boxed->GetTransform()));
        }
    }
}

TEST_F(CGameObjectMembersTest, AnEqualPositionKeepsTheStoredValueAndTellsNobody)
{
    auto wrapper = std::make_shared<Recording>();
    wrapper->SetGameObject("hero", SceneObject::Create("hero"), false, false, false);
    wrapper->changed.clear();
    wrapper->LocalPosition({1, 2, 3});
    wrapper->LocalPosition({1, 2, 3});
    wrapper->LocalPosition({1.000001f, 2, 3});
    // Three writes, one notice: the first changes the member from the copied zero, the other two
    // count as equal to what is stored.
    EXPECT_EQ(wrapper->changed, std::vector<int32_t>{static_cast<int32_t>(eMember::localPosition)});
    const Vector3 kept = wrapper->LocalPosition();
    // An exact comparison is needed, since a tolerant one would accept 1.000001 as well.
    EXPECT_EQ(kept.x, 1.0f) << "the nearly equal value is not stored";
    EXPECT_EQ(wrapper->Go()->GetTransform().LocalPosition().x, 1.0f);
    wrapper->LocalPositionZ(5);
    EXPECT_EQ(wrapper->changed.size(), 2u);
    EXPECT_EQ(wrapper->Go()->GetTransform().LocalPosition().z, 5.0f);
}

// Keys outside the known members (the particle range, past it, below it) live beside them: each is
// stored, told and removed on its own, and none disturbs a known member.
TEST_F(CGameObjectMembersTest, OtherKeysAreStoredBesideTheKnownMembers)
{
    auto wrapper = std::make_shared<Recording>();
    wrapper->SetGameObject("hero", SceneObject::Create("hero"), false, false, false);
    wrapper->LocalPosition({4, 5, 6});
    // Takes in both ends of the particle range, the value that closes the known members, one far
    // beyond it and a negative one. Storage that used the key as an index without checking its
    // range would fail on the last two.
    const int32_t keys[] = {
        static_cast<int32_t>(eMember::ParticleStart), 31,     32, static_cast<int32_t>(eMember::ParticleMax),
        static_cast<int32_t>(eMember::Max),           100000, -1};
    for (const int32_t key : keys)
    {
        SCOPED_TRACE(key);
        wrapper->changed.clear();
        // The wrapper is shared by all turns of the loop, so every key must start absent and be
        // removed again before the next one.
        EXPECT_FALSE(wrapper->HasMember(key));
        wrapper->SetMember(key, SValue(7));
        EXPECT_TRUE(wrapper->HasMember(key));
        EXPECT_EQ(wrapper->GetMember(key).ToInt32(), 7);
        EXPECT_EQ(wrapper->GetMemberEnum(key), 7);
        wrapper->SetMember(key, SValue::Nil);
        EXPECT_FALSE(wrapper->HasMember(key));
        // Compares addresses: reading an absent key gives a reference to the shared Nil itself,
        // not to an empty entry made by the read.
        EXPECT_EQ(&wrapper->GetMember(key), &SValue::Nil);
        // Storing the value and removing it are told separately, each under the same key.
        EXPECT_EQ(wrapper->changed, (std::vector<int32_t>{key, key}));
        const Vector3 kept = wrapper->LocalPosition();
        EXPECT_EQ(kept.x, 4.0f);
        EXPECT_EQ(kept.z, 6.0f);
    }
    // A known member removed by nil reads as absent too, and can be written again.
    wrapper->SetMember(eMember::sibling, SValue::Nil);
    EXPECT_FALSE(wrapper->HasMember(eMember::sibling));
    EXPECT_EQ(&wrapper->GetMember(eMember::sibling), &SValue::Nil);
    // Writing the removed member again must bring it back, even with 0, the index a lone object
    // already has in the engine.
    wrapper->Sibling(0);
    EXPECT_TRUE(wrapper->HasMember(eMember::sibling));
}
