#include "framework/model/CGameObject.h"
#include "platform/engine/ObjectRef.h"
#include "platform/runtime/Boxed.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/resource/SceneTree.h"

#include <gtest/gtest.h>

#include <cmath>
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

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " " << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " " << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " " << actual.ToString();
}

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
    CDebugCapture logs;
};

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
        void (CGameObject::*write)(Vector3);
        Vector3 value;
        Vector3 (Platform::Engine::Transform::*read)() const;
    };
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
        ExpectNear((go->GetTransform().*c.read)(), c.value, c.what);
    }
}

TEST_F(CGameObjectMembersTest, RotateAndLookAtTurnTheEngineObjectButNotTheMembers)
{
    auto wrapper = CGameObject::Create("hero");
    wrapper->Rotate({0, 90, 0});
    ExpectNear(wrapper->Go()->GetTransform().forward(), {1, 0, 0}, "rotated");
    EXPECT_EQ(wrapper->Rotation(), Quaternion::identity()) << "the bag keeps what was written";

    wrapper->LookAt({0, 0, -10});
    ExpectNear(wrapper->Go()->GetTransform().forward(), {0, 0, -1}, "looking");
    ExpectNear(wrapper->Forward(), {0, 0, 1}, "forward member kept");

    wrapper->Destroy();
    wrapper->Rotate({0, 90, 0});
    wrapper->LookAt({1, 0, 0});
}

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
    EXPECT_EQ(wrapper->changed, std::vector<int32_t>{static_cast<int32_t>(eMember::isStatic)});
}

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
    item->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
    EXPECT_EQ(rect->OffsetMax().y, -5.0f);
    EXPECT_EQ(rect->SizeDelta().y, 20.0f);

    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    item->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_EQ(rect->GetRect().width, 150.0f);
    EXPECT_EQ(rect->SizeDelta().x, -50.0f);
    EXPECT_EQ(item->SizeDelta(), Vector2::zero()) << "the bag is not updated";

    auto plain = CGameObject::Create("plain");
    plain->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
    EXPECT_EQ(plain->Go()->GetRectTransform(), nullptr);
}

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
    EXPECT_THROW(child->GetMember<CGameObject>(eMember::parent), Platform::Runtime::BoxedCastError);

    // Once the holder is gone the member no longer reaches it.
    child->Go()->SetParent(nullptr);
    Platform::Engine::Object::DestroyImmediate(holder);
    EXPECT_EQ(child->ParentTransform(), nullptr);

    // Another object leaves the parent as it is; nil detaches.
    child->SetParent(root);
    child->SetMember(eMember::parent, std::make_shared<const Platform::Runtime::Boxed>(
                                          Platform::Runtime::Boxed(std::string("x"))));
    EXPECT_EQ(child->Go()->Parent(), root->Go());
    child->SetMember(eMember::parent, SValue::Nil);
    EXPECT_EQ(child->Go()->Parent(), nullptr);
    EXPECT_FALSE(child->HasMember(eMember::parent));
}

TEST_F(CGameObjectMembersTest, TypedReadsWarnOnTextAndLogNonObjects)
{
    auto wrapper = CGameObject::Create("hero");
    EXPECT_EQ(wrapper->GetMember<std::string>(eMember::name), "hero");
    EXPECT_EQ(wrapper->GetMember<std::string>(eMember::name), "hero");
    int warnings = 0;
    for (const std::string& line : logs.Texts())
    {
        warnings += line == "not use GetMember<string>" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2) << "every typed text read warns";

    EXPECT_EQ(wrapper->GetMember<CGameObject>(eMember::position), nullptr);
    EXPECT_TRUE(logs.Contains("SValue Vector3 is not  ObjType "));
    EXPECT_EQ(wrapper->GetMember<CGameObject>(eMember::parent), nullptr) << "absent";
}

TEST_F(CGameObjectMembersTest, BindingAParentedObjectStoresTheParentAndKeepsItsPlacement)
{
    SceneObject* holder = SceneObject::Create("holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    SceneObject* go = SceneObject::Create("go");
    go->SetParent(holder);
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
    root.reset();
    EXPECT_TRUE(watch.expired()) << "the destroyed child no longer holds its parent wrapper";
}

} // namespace

namespace
{

using ResourceTest::SceneTree;

TEST_F(CGameObjectMembersTest, TheSceneAfterEachStepOfParentingAndDestruction)
{
    auto root = CGameObject::Create("root");
    auto a = CGameObject::Create("a");
    auto b = CGameObject::Create("b");
    EXPECT_EQ(SceneTree(), "root [active]\na [active]\nb [active]\n");

    a->SetParent(root);
    b->SetParent(root);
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
    EXPECT_FALSE(leaf->IsDestroy()) << "the leaf's wrapper only sees its object gone";
    EXPECT_EQ(leaf->Go(), nullptr);

    // An empty wrapper goes back to the shared pool and hangs there inactive.
    auto empty = CGameObject::CreateEmpty("bare");
    empty->SetParent(root);
    const std::string shown = SceneTree();
    EXPECT_EQ(shown.substr(0, shown.find("EmptyPool [")), "root [active]\n  b [inactive]\n  bare [active]\n");
    empty->Destroy();
    const std::string back = SceneTree();
    EXPECT_EQ(back.substr(0, back.find("EmptyPool [")), "root [active]\n  b [inactive]\n");
    EXPECT_NE(back.find("EmptyPool [active, survives scene loads]\n"), std::string::npos);
    EXPECT_NE(back.find("\n  bare [inactive]\n"), std::string::npos) << back;
    EXPECT_EQ(root->Go()->ChildCount(), 1U);
}

} // namespace
