/*
 * Follows a wrapper through its life: creation, member writes, parenting, rebinding, components
 * and the ways Destroy can end. Reads are answered from the wrapper's bag and writes go on to the
 * engine object, so most tests look at both sides after a write. The Recording subclass keeps what
 * the base passes to its hooks, and ObjectRef tells whether an engine object still lives after its
 * raw pointer can no longer be used. Captured log lines stand as proof where a call only reports a
 * problem.
 */
#include "framework/model/CGameObject.h"
#include "framework/model/ModelPool.h"
#include "framework/utility/ObjectUtility.h"
#include "platform/engine/ObjectRef.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Component;
using Platform::Engine::ObjectRef;
using Platform::Engine::Quaternion;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using eMember = CGameObject::eMember;
using CorvaTest::CDebugCapture;
using CorvaTest::EngineTest;

namespace
{

// Has no state of its own; the tests tell components apart by type and address.
class Marker : public Component
{
};

// Records what the base hands on to the subclass hooks.
class Recording : public CGameObject
{
public:
    // The value is kept beside the key because it need not be the one that was written: for the
    // sibling index the hook is given what the engine made of it.
    std::vector<std::pair<int32_t, SValue>> changed;
    int destroyed = 0;

protected:
    void OnChangedMember(int32_t key, const SValue& value) override { changed.emplace_back(key, value); }
    void OnDestroy() override { ++destroyed; }
};

// Looks for the text anywhere within a captured line, so expected texts can leave out what stands
// around them. With nothing captured the answer is false.
bool HasLine(const CDebugCapture& capture, const std::string& text)
{
    for (const std::string& line : capture.Texts())
    {
        if (line.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

class CGameObjectTest : public EngineTest
{
protected:
    CDebugCapture logs;
};

// With no object passed in, Create makes one of the same name. The wrapper's members must then
// already hold that object's state, without any write.
TEST_F(CGameObjectTest, CreateWithoutObjectMakesOneAtTheOriginAndCopiesItsState)
{
    auto wrapper = CGameObject::Create("Hero");
    ASSERT_NE(wrapper->Go(), nullptr);
    EXPECT_EQ(wrapper->Go()->Name(), "Hero");
    EXPECT_EQ(wrapper->Name(), "Hero");
    EXPECT_TRUE(wrapper->Active());
    EXPECT_EQ(wrapper->Position(), Vector3::zero());
    EXPECT_EQ(wrapper->LocalScale(), Vector3::one());
    EXPECT_EQ(wrapper->LocalRotation(), Quaternion::identity());
    EXPECT_FALSE(wrapper->IsDestroy());
    // The UI members are not taken from the engine; isUI is independent of the binding flag.
    EXPECT_FALSE(wrapper->HasMember(eMember::pivot));
    EXPECT_FALSE(wrapper->IsUI());
}

TEST_F(CGameObjectTest, ReadsAnswerFromTheBagAndASecondWriteMovesTheObjectBack)
{
    auto wrapper = CGameObject::Create("Hero");
    wrapper->Position({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(wrapper->Go()->GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));

    // Moves the object behind the wrapper's back. The bag does not notice, so the wrapper still
    // answers (1, 2, 3).
    wrapper->Go()->GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
    EXPECT_EQ(wrapper->Position(), Vector3(1.0f, 2.0f, 3.0f));
    // Equal to the stored value and still applied. If the setter returned early on an unchanged
    // member, the object would stay at (5, 5, 5).
    wrapper->Position({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(wrapper->Go()->GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));

    // The local position was never written: the bag still holds the one copied at binding.
    wrapper->LocalPositionY(7.0f);
    // The single-axis setter changes y in the stored vector and writes the whole of it. The bag
    // still held (0, 0, 0), so x and z of the object go back from 1 and 3 to 0.
    EXPECT_EQ(wrapper->LocalPosition(), Vector3(0.0f, 7.0f, 0.0f));
    EXPECT_EQ(wrapper->Go()->GetTransform().LocalPosition(), Vector3(0.0f, 7.0f, 0.0f));
}

// A nil write is applied first, as false for the active flag and as zero for the position, and
// then the key is removed. Removing alone would leave the object active and at x = 4.
TEST_F(CGameObjectTest, NilWritesApplyAndRemoveTheKey)
{
    auto wrapper = CGameObject::Create("Hero");
    wrapper->Position({4.0f, 0.0f, 0.0f});
    wrapper->SetMember(eMember::activeSelf, SValue::Nil);
    EXPECT_FALSE(wrapper->Go()->ActiveSelf());
    EXPECT_FALSE(wrapper->HasMember(eMember::activeSelf));
    wrapper->SetMember(eMember::position, SValue::Nil);
    EXPECT_EQ(wrapper->Go()->GetTransform().Position(), Vector3::zero());
    EXPECT_FALSE(wrapper->HasMember(eMember::position));
}

TEST_F(CGameObjectTest, NaNComponentsReachTheEngineAsZeroAndAreLogged)
{
    auto wrapper = CGameObject::Create("Hero");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each component is checked on its own: the first and the last reach the engine as 0 while the
    // 2 between them passes unchanged. The log names the bad ones by index, 0 and 2.
    wrapper->Position({nan, 2.0f, nan});
    EXPECT_EQ(wrapper->Go()->GetTransform().Position(), Vector3(0.0f, 2.0f, 0.0f));
    // The bag keeps the NaN as written. It needs isnan, because NaN does not compare equal even to
    // itself.
    EXPECT_TRUE(std::isnan(wrapper->Position().x));
    EXPECT_TRUE(HasLine(logs, "position IsNaN Hero at 0"));
    EXPECT_TRUE(HasLine(logs, "position IsNaN Hero at 2"));
}

TEST_F(CGameObjectTest, LayerRuleStopsWhenEqualAndOtherwiseSetsTheSubtree)
{
    auto wrapper = CGameObject::Create("Hero");
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(wrapper->Go());
    child->SetLayer(7);
    // The object is already on layer 0, so the write stops before the subtree and the child keeps
    // its 7. A child on another layer is thus not brought into line by writing the layer its
    // parent already has.
    wrapper->Layer(0);
    EXPECT_EQ(child->Layer(), 7);
    wrapper->Layer(static_cast<int32_t>(eLayer::Role));
    EXPECT_EQ(wrapper->Go()->Layer(), 20);
    EXPECT_EQ(child->Layer(), 20);

    // Values of another kind are not converted: true does not read back as 1, nor 3.5 as 3; both
    // read as 0.
    wrapper->SetMember(eMember::layer, SValue::Ctor(true));
    EXPECT_EQ(wrapper->GetMemberEnum(eMember::layer), 0);
    wrapper->SetMember(eMember::layer, SValue::Ctor(3.5f));
    EXPECT_EQ(wrapper->GetMemberEnum(eMember::layer), 0);
}

// The standard local placement through the wrapper's properties reaches both the bag and the object.
TEST_F(CGameObjectTest, StandardLocalTransformGoesThroughTheWrappersProperties)
{
    auto wrapper = CGameObject::Create("Hero");
    wrapper->LocalPosition({1.0f, 2.0f, 3.0f});
    wrapper->LocalRotation(Quaternion::Euler(10.0f, 20.0f, 30.0f));
    ObjectUtility::IdentityTransform(wrapper.get());
    EXPECT_EQ(wrapper->LocalPosition(), Vector3::zero());
    EXPECT_EQ(wrapper->LocalRotation(), Quaternion::identity());
    // The standard placement zeroes the position and the rotation but scales to 0.7, not to one.
    EXPECT_EQ(wrapper->LocalScale(), Vector3::one() * 0.7f);
    EXPECT_EQ(wrapper->Go()->GetTransform().LocalScale(), Vector3::one() * 0.7f);
    EXPECT_EQ(wrapper->Go()->GetTransform().LocalPosition(), Vector3::zero());
    // The cast picks the overload for wrappers, as a bare nullptr has no type to choose by. A null
    // wrapper must be accepted without effect.
    ObjectUtility::IdentityTransform(static_cast<CGameObject*>(nullptr));
}

TEST_F(CGameObjectTest, SiblingBeyondTheLastHandsOnTheEngineIndex)
{
    auto root = CGameObject::Create("root");
    auto first = CGameObject::Create("a");
    auto second = std::make_shared<Recording>();
    second->SetGameObject("b", SceneObject::Create("b"), false, false, false);
    first->SetParent(root);
    second->SetParent(root);
    second->changed.clear();
    // Brings the object to the front first, so that the write of 9 really has to move it.
    second->SetMember(eMember::sibling, SValue::Ctor(int32_t{0}));
    EXPECT_EQ(second->Go()->GetTransform().GetSiblingIndex(), 0);
    // With two children the last index is 1. The bag keeps the 9 as written, the engine stops at
    // 1, and the hook is told the 1.
    second->Sibling(9);
    EXPECT_EQ(second->Sibling(), 9);
    ASSERT_FALSE(second->changed.empty());
    EXPECT_EQ(second->changed.back().first, static_cast<int32_t>(eMember::sibling));
    EXPECT_EQ(second->changed.back().second.ToInt32(), 1);
    // Also replaces the stored 9, which would otherwise go on being read although the object is
    // now first.
    second->SetAsFirstSibling();
    EXPECT_EQ(second->Sibling(), 0);
}

// A rect member written on an object without a rect transform is stored and told once, and no rect
// transform is added for it.
TEST_F(CGameObjectTest, RectKeysWithoutARectTransformAreStoredAndStillReported)
{
    auto plain = std::make_shared<Recording>();
    plain->SetGameObject("plain", SceneObject::Create("plain"), false, false, false);
    plain->changed.clear();
    plain->Pivot({0.5f, 0.5f});
    EXPECT_EQ(plain->Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(plain->Go()->GetRectTransform(), nullptr);
    EXPECT_EQ(plain->changed.size(), 1U);

    auto ui = CGameObject::Create("panel", nullptr, true);
    ASSERT_NE(ui->Go()->GetRectTransform(), nullptr);
    EXPECT_EQ(ui->SizeDelta(), Vector2::zero());
    // The single-axis rect setters work from the stored value as well: y stays 0 here, and so do x
    // and y in the write of the anchored position below.
    ui->SizeDeltaX(40.0f);
    EXPECT_EQ(ui->Go()->GetRectTransform()->SizeDelta(), Vector2(40.0f, 0.0f));
    ui->AnchoredPosition3DZ(5.0f);
    EXPECT_EQ(ui->Go()->GetRectTransform()->AnchoredPosition3D(), Vector3(0.0f, 0.0f, 5.0f));

    // Once the wrapper reads as UI, local positions are left to the rect transform.
    ui->SetMember(eMember::isUI, SValue::Ctor(true));
    // Read only now, because the write of the anchored position may have moved the local position.
    // Nothing but the LocalPosition call lies between the two reads.
    const Vector3 before = ui->Go()->GetTransform().LocalPosition();
    ui->LocalPosition({9.0f, 9.0f, 9.0f});
    EXPECT_EQ(ui->Go()->GetTransform().LocalPosition(), before);
}

// Attaching keeps the stored local position and lets the world position follow: 1 below a root at
// 10 gives 11. An attach that kept the world position would give a local x of -9 instead.
TEST_F(CGameObjectTest, ParentKeepsTheStoredLocalPlacementAndBindingAParentedObjectKeepsItsOwn)
{
    auto root = CGameObject::Create("root");
    root->Position({10.0f, 0.0f, 0.0f});
    auto child = CGameObject::Create("child");
    child->LocalPosition({1.0f, 0.0f, 0.0f});
    child->SetParent(root);
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(child->Go()->GetTransform().LocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(child->Go()->GetTransform().Position(), Vector3(11.0f, 0.0f, 0.0f));

    SceneObject* parented = SceneObject::Create("parented");
    parented->SetParent(root->Go());
    parented->GetTransform().SetLocalPosition({2.0f, 3.0f, 4.0f});
    auto bound = CGameObject::Create("parented", parented);
    EXPECT_EQ(parented->GetTransform().LocalPosition(), Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(parented->GetTransform().LocalScale(), Vector3::one());
    EXPECT_EQ(bound->ParentTransform(), &root->Go()->GetTransform());
    EXPECT_EQ(bound->LocalPosition(), Vector3(2.0f, 3.0f, 4.0f));

    // A null transform detaches the object and leaves no parent to be read from the member.
    child->SetTransformParent(nullptr);
    EXPECT_EQ(child->Go()->GetTransform().Parent(), nullptr);
    EXPECT_EQ(child->ParentTransform(), nullptr);
}

// Binding the same object again is only logged and must not release it, or the wrapper would be
// left with a destroyed object. Binding another one releases the first, tells OnDestroy once and
// leaves the wrapper in use.
TEST_F(CGameObjectTest, RebindingLogsTheSameObjectAndReleasesAnother)
{
    auto wrapper = std::make_shared<Recording>();
    SceneObject* first = SceneObject::Create("first");
    ObjectRef<SceneObject> firstRef(first);
    wrapper->SetGameObject("one", first, false, false, false);
    wrapper->SetGameObject("one", first, false, false, false);
    // The log line holds the id twice, for the old and the new object, which are the same here.
    const std::string id = std::to_string(first->GetInstanceID());
    EXPECT_TRUE(HasLine(logs, "INSTANCEID == " + id + " = " + id + "= one = one"));
    EXPECT_EQ(wrapper->destroyed, 0);
    EXPECT_TRUE(firstRef.IsAlive());

    SceneObject* second = SceneObject::Create("second");
    wrapper->SetGameObject("two", second, false, false, false);
    EXPECT_EQ(wrapper->destroyed, 1);
    EXPECT_FALSE(firstRef.IsAlive());
    EXPECT_FALSE(wrapper->IsDestroy());
    EXPECT_EQ(wrapper->Go(), second);
}

// Covers three endings: the object is let go, it is destroyed, or the wrapper stays bound because
// the pool does not take the object back.
TEST_F(CGameObjectTest, DestroyPaths)
{
    // Let go: neither detached nor destroyed.
    auto root = CGameObject::Create("root");
    auto kept = CGameObject::Create("kept");
    kept->SetParent(root);
    // Taken beforehand, since Go() answers null after Destroy. The raw pointer stays usable only
    // because Destroy(false) leaves the object alive, which is asserted before it is used.
    SceneObject* keptGo = kept->Go();
    ObjectRef<SceneObject> keptRef(keptGo);
    kept->Destroy(false);
    EXPECT_TRUE(kept->IsDestroy());
    EXPECT_EQ(kept->Go(), nullptr);
    ASSERT_TRUE(keptRef.IsAlive());
    EXPECT_EQ(keptGo->Parent(), root->Go());

    // Destroyed at once; the bag survives.
    auto gone = CGameObject::Create("gone");
    ObjectRef<SceneObject> goneRef(gone->Go());
    gone->Destroy();
    EXPECT_FALSE(goneRef.IsAlive());
    EXPECT_TRUE(gone->IsDestroy());
    EXPECT_EQ(gone->Name(), "gone");
    // From here on there is no object. Lookups answer null, and a write or a second Destroy must
    // return without reaching for one.
    EXPECT_EQ(gone->FindChild("x"), nullptr);
    gone->Position({1.0f, 1.0f, 1.0f});
    gone->Destroy();

    // A model-pool object the pool does not hold: nothing changes.
    auto model = CGameObject::Create("model", nullptr, false, false, true);
    model->ResKey(42);
    // This Destroy neither unbinds nor destroys, so a caller must not take the wrapper to be
    // finished just because Destroy was called.
    model->Destroy();
    EXPECT_FALSE(model->IsDestroy());
    EXPECT_NE(model->Go(), nullptr);
    EXPECT_NE(model->GetTransform(), nullptr);
}

// The child is asked first, while its root is not marked yet, so a flag found on it could only
// come from its own call.
TEST_F(CGameObjectTest, DontDestroyOnLoadOnlyForTopLevelObjects)
{
    auto root = CGameObject::Create("root");
    auto child = CGameObject::Create("child");
    child->SetParent(root);
    child->DontDestroyOnLoad();
    EXPECT_FALSE(child->Go()->SurvivesSceneLoad());
    root->DontDestroyOnLoad();
    EXPECT_TRUE(root->Go()->SurvivesSceneLoad());
}

TEST_F(CGameObjectTest, ComponentsByKey)
{
    auto wrapper = CGameObject::Create("Hero");
    SceneObject* body = SceneObject::Create("body");
    body->SetParent(wrapper->Go());

    // Asking for a component does not add it unless the caller says so.
    EXPECT_EQ(wrapper->GetComponent<Marker>(), nullptr) << "missing without bAddMiss";
    Marker* byType = wrapper->AddComponent<Marker>(std::string());
    ASSERT_NE(byType, nullptr);
    EXPECT_TRUE(wrapper->HasComponent<Marker>());
    EXPECT_FALSE(wrapper->HasComponent<Marker>(std::string())) << "only a none key asks for the type's name";
    EXPECT_EQ(wrapper->GetComponent<Marker>(7), byType) << "a non-text key is used as it is";
    EXPECT_TRUE(wrapper->HasComponent<Marker>(7));

    // The key names the registration and the second argument the path of the child that gets the
    // component, so it sits on the body and not on the wrapper's own object.
    Marker* onBody = wrapper->AddComponent<Marker>("body", "body");
    ASSERT_NE(onBody, nullptr);
    EXPECT_EQ(&onBody->GetSceneObject(), body);
    EXPECT_EQ(wrapper->GetComponent<Marker>("body", "missing/path"), onBody) << "a failed attach keeps the old one";
    ObjectRef<Component> bodyRef(onBody);
    // Removes and destroys only what is registered under this key; the component of the same type
    // on the wrapper's own object stays.
    wrapper->RemoveComponent<Marker>("body");
    EXPECT_FALSE(bodyRef.IsAlive()) << "a typed removal by key";
    EXPECT_TRUE(wrapper->HasComponent<Marker>());

    ObjectRef<Component> ref(byType);
    wrapper->RemoveComponent<Marker>();
    EXPECT_FALSE(ref.IsAlive());
    // The key 7 stood for the same component. Once that is destroyed, the old key must not answer
    // for it any more.
    EXPECT_FALSE(wrapper->HasComponent<Marker>(7));
    EXPECT_EQ(wrapper->FindChild("body"), &body->GetTransform());
    EXPECT_EQ(wrapper->FindChild(""), nullptr);
}

// The class is passed as a value where the other calls take a template argument. Both ways must
// arrive at the same type name, since that is the key a component is registered under; otherwise
// one could not find what the other added.
TEST_F(CGameObjectTest, ComponentOperationsTakeTheClassAsAValue)
{
    auto wrapper = CGameObject::Create("Hero");
    const ComponentClass marker = ComponentClass::Of<Marker>();
    EXPECT_EQ(wrapper->GetComponent(marker), nullptr) << "missing without bAddMiss";
    Component* added = wrapper->AddComponent(marker, std::string());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(dynamic_cast<Marker*>(added), wrapper->GetComponent<Marker>()) << "one registration by the name";
    EXPECT_EQ(CGameObject::GetType(marker), CGameObject::GetType<Marker>());
    EXPECT_EQ(wrapper->GetComponent(ComponentKey(), &marker), added);
    EXPECT_EQ(wrapper->GetComponent(ComponentKey(), nullptr), nullptr) << "neither key nor class";
    EXPECT_EQ(wrapper->GetComponent(ComponentKey(CGameObject::GetType<Marker>()), nullptr), added)
        << "a key alone is looked up";
    // Nothing was added under the key 9. The class leads to the component already there, and the
    // key then answers for it as well.
    EXPECT_EQ(wrapper->GetComponent(marker, 9), added);
    EXPECT_TRUE(wrapper->HasComponent<Marker>(9));
}

// Bare wrappers borrow their objects from a common pool. Destroy gives the object back inactive
// instead of destroying it, so a raw pointer to it outlives the wrapper and may soon belong to
// another one.
TEST_F(CGameObjectTest, EmptyWrappersShareAPoolOfBareObjects)
{
    auto first = CGameObject::CreateEmpty("first");
    SceneObject* go = first->Go();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "first");
    EXPECT_TRUE(go->ActiveSelf());
    SceneObject* root = go->Parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "EmptyPool");
    EXPECT_TRUE(root->SurvivesSceneLoad());
    // An object in use stays below the pool's root, which is why the one taken out still counts.
    EXPECT_EQ(root->ChildCount(), 11U) << "the template and ten idle copies, one now out";

    first->Destroy();
    EXPECT_TRUE(first->IsDestroy());
    EXPECT_EQ(first->Go(), nullptr);
    EXPECT_FALSE(go->ActiveSelf());

    // The next empty wrapper reuses the object; the old wrapper's second Destroy cannot touch it.
    auto second = CGameObject::CreateEmpty("second");
    EXPECT_EQ(second->Go(), go);
    first->Destroy();
    ObjectRef<SceneObject> ref(go);
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_TRUE(go->ActiveSelf());

    // Wrappers of pooled objects refuse components, as the object will be handed on to others; the
    // request shows up in the log.
    second->GetComponent<Marker>();
    EXPECT_TRUE(HasLine(logs, "Empty gameObj cannot use Components"));
}

// Equality is that of the wrappers and not of the objects they are bound to. A null argument is
// simply unequal.
TEST_F(CGameObjectTest, TwoWrappersOfOneObjectAreNotEqual)
{
    auto one = CGameObject::Create("Hero");
    auto two = std::make_shared<CGameObject>();
    two->SetGameObject("Hero", one->Go(), false, false, false);
    EXPECT_FALSE(one->Equals(two.get()));
    EXPECT_TRUE(one->Equals(one.get()));
    EXPECT_FALSE(one->Equals(nullptr));
}

} // namespace
