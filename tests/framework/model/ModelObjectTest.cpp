/*
 * Covers the pool of model wrappers kept for each resource key, from the request through use to
 * the return. Create either hands out an idle wrapper at once and returns 0, or starts a load and
 * returns an id, and the resume callback gets the wrapper later. Destroy on a wrapper in use calls
 * the suspend callback, restores the object and leaves the wrapper idle in its pool, or releases
 * it when the pool is above its count. The tests count callbacks, pool sizes and pending loads to
 * tell these ways apart.
 */
#include "framework/model/ModelObject.h"
#include "platform/engine/ObjectRef.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Component;
using Platform::Engine::HideFlags;
using Platform::Engine::LogType;
using Platform::Engine::ObjectRef;
using Platform::Engine::Quaternion;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using Platform::Runtime::Boxed;

namespace ResourceTest
{
namespace
{

// A component with no behaviour of its own; since the template has none, any Marker found was put
// there by a test.
class Marker : public Component
{
};

class ModelObjectTest : public ResourceFixture
{
protected:
    using Model = std::shared_ptr<ModelObject>;

    // Every key gets its own bundle path but the same content: a root named sword, a blade with a
    // renderer and an empty tip below it. Object names therefore do not tell keys apart.
    void AddWeapon(int32_t key = 1)
    {
        AddBundle(key, "Weapon/Sword" + std::to_string(key), "Assets/Weapon/sword.template",
                  {{"template", "sword", "sword|Transform\nsword/blade|MeshRenderer\nsword/blade/tip"}});
    }

    ModelObject::OnModelObject Recorder(std::vector<Model>& calls)
    {
        // The list is captured by reference, so it must live until the callback has run or been
        // dropped. The stored pointers keep the wrappers alive for the test even after their pool
        // has released them.
        return [&calls](int32_t, const Model& model) { calls.push_back(model); };
    }

    // A null list becomes a null callback and not an empty recorder, because a creation without a
    // resume callback is a case of its own: it only fills the pool.
    uint64_t Create(int32_t key, std::vector<Model>* resumed, int poolCount = 5, Boxed parameter = {},
                    std::vector<Model>* suspended = nullptr)
    {
        return ModelObject::Create(key, true, resumed ? Recorder(*resumed) : nullptr,
                                   suspended ? Recorder(*suspended) : nullptr, std::move(parameter), poolCount,
                                   CacheType::Normal);
    }

    // A wrapper of the key in use, loaded for the test.
    Model Loaded(int32_t key = 1, int poolCount = 5)
    {
        std::vector<Model> resumed;
        Create(key, &resumed, poolCount);
        // ASSERT cannot be used in a function that returns a value, so a load that never arrives
        // is recorded as a failure and the caller gets null.
        EXPECT_TRUE(StepUntil([&] { return !resumed.empty(); }));
        return resumed.empty() ? nullptr : resumed[0];
    }

    std::size_t LogCount(LogType type, const std::string& text) { return harness.Logs().Count(type, text); }
};

TEST_F(ModelObjectTest, KeyZeroNeitherLoadsNorCallsBack)
{
    std::vector<Model> resumed;
    // 0 means that nothing is pending and there is nothing to cancel; the same value comes back
    // when an idle wrapper is handed out at once.
    EXPECT_EQ(Create(0, &resumed), 0u);
    Step(3);
    EXPECT_TRUE(resumed.empty());
    EXPECT_EQ(resources->PendingCount(), 0u);
    EXPECT_EQ(ModelObject::PoolSize(0), 0u);
}

TEST_F(ModelObjectTest, AGivenBackWrapperIsRestoredHiddenAndHandedOutAgainAtOnce)
{
    AddWeapon();
    std::vector<Model> resumed;
    std::vector<Model> suspended;
    const uint64_t id = Create(1, &resumed, 5, Boxed(int32_t{15}), &suspended);
    EXPECT_NE(id, 0u);
    ASSERT_TRUE(StepUntil([&] { return !resumed.empty(); }));
    Model sword = resumed[0];
    SceneObject* go = sword->gameObject();
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(sword->IsInvalid());
    EXPECT_EQ(sword->DataID(), id);
    EXPECT_EQ(sword->Parameter(), Boxed(int32_t{15}));
    EXPECT_EQ(sword->Name(), "sword");
    EXPECT_EQ(go->GetHideFlags(), ModelObject::UseFlags);
    EXPECT_TRUE(go->SurvivesSceneLoad());
    ASSERT_NE(sword->FindChild("blade/tip"), nullptr);
    EXPECT_EQ(sword->FindChild(""), nullptr);

    SceneObject* hand = SceneObject::Create("hand");
    // The lines up to Destroy change the parent, name, position, scale, rotation and static flag,
    // so that each check after it proves a value was restored and not merely left alone.
    sword->SetParent(&hand->GetTransform());
    sword->Name("held");
    sword->LocalPosition({1, 2, 3});
    sword->LocalPositionY(5);
    EXPECT_EQ(sword->LocalPosition(), (Vector3{1, 5, 3}));
    sword->LocalScale({2, 2, 2});
    sword->Rotate({0, 90, 0});
    EXPECT_NEAR(sword->LocalEulerAngles().y, 90.0f, 1e-3f);
    sword->Forward({1, 0, 0});
    go->SetStatic(true);
    // Destroy returns the wrapper to its pool here and does not destroy the engine object, which
    // is why go can still be read below.
    sword->Destroy();
    ASSERT_EQ(suspended.size(), 1u);
    EXPECT_EQ(suspended[0], sword);
    EXPECT_TRUE(sword->IsInvalid());
    EXPECT_EQ(sword->Parameter(), Boxed());
    EXPECT_EQ(go->Parent(), nullptr) << "a root of the scene";
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(go->GetHideFlags(), ModelObject::DirtyFlags);
    EXPECT_EQ(go->Name(), "sword") << "back in its initial state";
    EXPECT_EQ(go->GetTransform().LocalPosition(), Vector3::zero());
    EXPECT_EQ(go->GetTransform().LocalScale(), Vector3::one());
    EXPECT_EQ(go->GetTransform().LocalRotation(), Quaternion::identity());
    EXPECT_FALSE(go->IsStatic());
    // Idle: neutral reads, writes ignored.
    EXPECT_EQ(sword->Name(), "");
    // The neutral scale is zero although the object's real scale is one, so the value shows that
    // the idle wrapper did not read its object.
    EXPECT_EQ(sword->LocalScale(), Vector3::zero());
    sword->Name("ignored");
    EXPECT_EQ(go->Name(), "sword");

    const std::size_t pending = resources->PendingCount();
    std::vector<Model> again;
    EXPECT_EQ(Create(1, &again, 5, Boxed(int32_t{16})), 0u) << "nothing pending";
    ASSERT_EQ(again.size(), 1u) << "handed out before Create returns";
    EXPECT_EQ(again[0], sword);
    EXPECT_EQ(sword->Parameter(), Boxed(int32_t{16}));
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(resources->PendingCount(), pending) << "no new load";
    // The second use was created without a suspend callback. A count of 2 would mean that the
    // first use's callback had stayed on the wrapper.
    sword->Destroy();
    EXPECT_EQ(suspended.size(), 1u) << "the first use's suspend callback went with its use";
}

TEST_F(ModelObjectTest, ACancelledCreationEndsIdleInThePoolOrIsReleasedAboveTheCount)
{
    AddWeapon(1);
    AddWeapon(2);
    std::vector<Model> resumed;
    std::vector<Model> suspended;
    // Both loads are cancelled below; they differ in the pool count. With 1 the wrapper may stay
    // idle, while with 0 it is above the count as soon as it goes idle.
    const uint64_t kept = Create(1, &resumed, 1, {}, &suspended);
    const uint64_t dropped = Create(2, &resumed, 0, {}, &suspended);
    // Cancelling does not stop the load: the wrapper still arrives, but neither callback is called
    // for it. Cancelling id 0 has no effect.
    ModelObject::CancelCreate(kept);
    ModelObject::CancelCreate(dropped);
    ModelObject::CancelCreate(0);
    ASSERT_TRUE(StepUntil([&] { return ModelObject::PoolSize(1) == 1 && resources->PendingCount() == 0; }));
    Step();
    EXPECT_TRUE(resumed.empty());
    EXPECT_TRUE(suspended.empty());
    EXPECT_EQ(ModelObject::PoolSize(2), 0u) << "pool count 0: released as soon as it went idle";

    const std::size_t pending = resources->PendingCount();
    EXPECT_EQ(Create(1, &resumed), 0u);
    ASSERT_EQ(resumed.size(), 1u) << "the pool-filling wrapper is reused without loading";
    // Reuse gives out no new id, so the wrapper still carries that of the cancelled creation.
    EXPECT_EQ(resumed[0]->DataID(), kept);
    EXPECT_EQ(resources->PendingCount(), pending);
}

TEST_F(ModelObjectTest, ACreationWithoutResumeCallbackOnlyFillsThePool)
{
    AddWeapon();
    // The use count shows how many copies of the token are alive. It falls back to 1 once the
    // suspend callback that captured a copy has been destroyed.
    auto token = std::make_shared<int>(0);
    bool suspended = false;
    ModelObject::Create(
        1, true, nullptr, [token, &suspended](int32_t, const Model&) { suspended = true; }, {}, 5,
        CacheType::Normal);
    ASSERT_TRUE(StepUntil([&] { return ModelObject::PoolSize(1) == 1; }));
    EXPECT_FALSE(suspended);
    EXPECT_EQ(token.use_count(), 1) << "its suspend callback does not wait for ever";
    std::vector<Model> resumed;
    EXPECT_EQ(Create(1, &resumed), 0u);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_TRUE(resumed[0]->gameObject()->ActiveSelf());
}

TEST_F(ModelObjectTest, IdleWrappersBeyondThePoolCountGoFromTheEndAndThoseInUseStay)
{
    AddWeapon();
    std::vector<Model> resumed;
    for (int i = 0; i < 6; ++i)
    {
        // No wrapper is idle yet, so each call starts its own load. The pool grows to 6 although
        // the count is 5, because the count limits idle wrappers and not those in use.
        Create(1, &resumed, 5);
    }
    ASSERT_TRUE(StepUntil([&] { return resumed.size() == 6; }));
    ASSERT_EQ(ModelObject::PoolSize(1), 6u);
    // ObjectRef turns false once an object is destroyed, so the objects can be checked after their
    // wrappers have let go of them.
    std::vector<ObjectRef<SceneObject>> objects;
    for (const Model& model : resumed)
    {
        objects.emplace_back(model->gameObject());
    }
    // This makes one idle wrapper in a pool of 6. The pool is one above its count, so that wrapper
    // is released and the size falls to 5.
    resumed[1]->Destroy();
    EXPECT_EQ(ModelObject::PoolSize(1), 5u) << "the one idle wrapper above the count went at once";
    EXPECT_EQ(resumed[1]->ResKey(), 0) << "released";
    EXPECT_EQ(resumed[1]->gameObject(), nullptr);
    Step();
    EXPECT_FALSE(objects[1]) << "its object destroyed";

    // Within the count idle wrappers stay, whatever their number.
    for (int i : {0, 2, 3, 4, 5})
    {
        // The pool now holds 5 and stays there: no return puts it above the count, so all five
        // wrappers are kept idle.
        resumed[i]->Destroy();
    }
    EXPECT_EQ(ModelObject::PoolSize(1), 5u);
    Step();
    for (int i : {0, 2, 3, 4, 5})
    {
        EXPECT_TRUE(objects[i]) << i;
    }
}

TEST_F(ModelObjectTest, ThePoolCountIsFixedByTheFirstCreateOfAKey)
{
    AddWeapon();
    std::vector<Model> resumed;
    Create(1, &resumed, 1);
    Create(1, &resumed, 9);
    ASSERT_TRUE(StepUntil([&] { return resumed.size() == 2; }));
    // Two wrappers against a count of 1: the returned one is released. With the later count of 9
    // it would have stayed in the pool.
    resumed[1]->Destroy();
    EXPECT_EQ(ModelObject::PoolSize(1), 1u) << "above the first count 1: the later 9 changed nothing";
    EXPECT_EQ(resumed[1]->gameObject(), nullptr);
    resumed[0]->Destroy();
    EXPECT_EQ(ModelObject::PoolSize(1), 1u) << "within the count it stays idle";
    std::vector<Model> again;
    Create(1, &again);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], resumed[0]);
}

TEST_F(ModelObjectTest, DestroyOfAnIdleWrapperInvokesNothingAndSkipsTheReset)
{
    AddWeapon();
    std::vector<Model> suspended;
    std::vector<Model> resumed;
    Create(1, &resumed, 5, {}, &suspended);
    ASSERT_TRUE(StepUntil([&] { return !resumed.empty(); }));
    Model sword = resumed[0];
    sword->Destroy();
    ASSERT_EQ(suspended.size(), 1u);
    SceneObject* go = sword->gameObject();
    // The new name is a probe: a reset would turn it back into "sword".
    go->SetName("renamed behind the pool");
    sword->Destroy();
    EXPECT_EQ(suspended.size(), 1u) << "its events were cleared";
    EXPECT_EQ(go->Name(), "renamed behind the pool") << "no reset on an idle wrapper";
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(go->GetHideFlags(), ModelObject::DirtyFlags);
    EXPECT_EQ(ModelObject::PoolSize(1), 1u);
}

TEST_F(ModelObjectTest, ComponentsAreKeptByKeyWithTheTypeNameAsDefault)
{
    AddWeapon();
    Model sword = Loaded();
    ASSERT_NE(sword, nullptr);
    SceneObject* go = sword->gameObject();
    SceneObject* blade = go->FindChild("blade");
    // This Marker is added straight to the engine object, so the wrapper does not know of it until
    // a lookup by path finds it.
    Marker* own = blade->AddComponent<Marker>();

    EXPECT_EQ(sword->GetComponent<Marker>(), nullptr) << "missing on the root without bAddMiss";
    EXPECT_FALSE(sword->HasComponent<Marker>());
    EXPECT_EQ(sword->GetComponent<Marker>("blade", "blade"), own) << "found on the child, not added";
    // The lookups above must come first: once the root has a Marker, the lookup without a key
    // would no longer return null.
    Marker* added = sword->AddComponent<Marker>(std::string());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(go->GetComponent<Marker>(), added);
    EXPECT_TRUE(sword->HasComponent<Marker>()) << "an empty text key is the type's name";
    EXPECT_EQ(sword->GetComponent(ComponentKey(FullTypeNameOf<Marker>()), nullptr), added)
        << "by key alone";
    EXPECT_EQ(sword->GetComponent(ComponentKey(), nullptr), nullptr) << "neither key nor type";
    EXPECT_FALSE(sword->HasComponent(nullptr));
    // The two are the one added on the root and the one put on the blade.
    EXPECT_EQ(sword->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(sword->GetComponentInChildren<Marker>(), added) << "the object itself first";
    blade->SetActive(false);
    // With the blade inactive its Marker is left out unless inactive objects are asked for.
    EXPECT_EQ(sword->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(sword->GetComponentsInChildren<Marker>(true).size(), 2u);
    sword->RemoveComponent(ComponentKey("blade"));
    EXPECT_FALSE(sword->HasComponent<Marker>("blade"));
}

TEST_F(ModelObjectTest, AFoundComponentSurvivesTheSuspendThatDestroysAnAddedOne)
{
    AddWeapon();
    Model sword = Loaded();
    SceneObject* go = sword->gameObject();
    Marker* own = go->FindChild("blade")->AddComponent<Marker>();
    // This lookup registers the blade's Marker under a key, as adding does for the one on the
    // root. The suspend must still tell the two apart and destroy only what the wrapper added.
    EXPECT_EQ(sword->GetComponent<Marker>("blade", "blade"), own);
    Marker* added = sword->AddComponent<Marker>("root");
    ObjectRef<Marker> addedRef(added);
    ObjectRef<Marker> ownRef(own);
    sword->Destroy();
    // The references are read after a full frame, so that the removal has taken effect.
    Step();
    EXPECT_FALSE(addedRef);
    EXPECT_TRUE(ownRef) << "found, not added: kept on its object";
    EXPECT_EQ(sword->GetComponent<Marker>("blade", "blade"), nullptr) << "none while idle";
    EXPECT_TRUE(sword->GetComponentsInChildren<Marker>(true).empty());

    // The typed removal destroys but leaves the added-key list: the later reset finds nothing to remove.
    std::vector<Model> again;
    Create(1, &again);
    ASSERT_EQ(again.size(), 1u);
    Marker* readded = sword->AddComponent<Marker>("root");
    ObjectRef<Marker> readdedRef(readded);
    // Removed while the wrapper is still in use, so the Destroy below has to cope with a component
    // that is already gone.
    sword->RemoveComponent<Marker>("root");
    Step();
    EXPECT_FALSE(readdedRef);
    sword->Destroy();
    EXPECT_TRUE(ownRef);
}

TEST_F(ModelObjectTest, ClearKeepsWrappersInUseAndTheirPoolsAndEmptiesThePendingCallbacks)
{
    AddWeapon(1);
    AddWeapon(2);
    AddWeapon(3);
    // Clear meets three states at once: key 1 is idle, key 2 is in use and key 3 is still loading.
    // The first is emptied, the second kept, and the third loses its callback.
    Model idle = Loaded(1);
    Model busy = Loaded(2);
    idle->Destroy();
    // Taken before Clear, because the wrapper may no longer give access to its object afterwards.
    ObjectRef<SceneObject> idleObject(idle->gameObject());
    std::vector<Model> late;
    Create(3, &late);
    ModelObject::Clear();
    EXPECT_EQ(ModelObject::PoolSize(1), 0u);
    EXPECT_EQ(ModelObject::PoolSize(2), 1u);
    EXPECT_FALSE(busy->IsInvalid());
    // The message ends with the key of the pool that was kept, and it is logged once because only
    // key 2 is in use.
    EXPECT_EQ(LogCount(LogType::Log, "仍有ModelObject对象池占用：2"), 1u);
    Step();
    EXPECT_FALSE(idleObject);

    // The load that was pending arrives with its pool gone: nothing would hand the wrapper out.
    ASSERT_TRUE(StepUntil([&] { return resources->PendingCount() == 0; }));
    Step();
    EXPECT_TRUE(late.empty());
    EXPECT_EQ(ModelObject::PoolSize(3), 0u);
    busy->Destroy();
    EXPECT_EQ(ModelObject::PoolSize(2), 1u) << "the kept pool takes its wrapper back";
}

TEST_F(ModelObjectTest, AFailedLoadIsLoggedAndDropsItsCallbacksWithoutCallingThem)
{
    // The bundle holds a text and no template, so loading it cannot give a model object.
    AddBundle(4, "Text/T", "Assets/Text/t.txt", {{"text", "t", "words"}});
    auto token = std::make_shared<int>(0);
    bool called = false;
    ModelObject::Create(
        4, true, [token, &called](int32_t, const Model&) { called = true; },
        [token](int32_t, const Model&) {}, {}, 5, CacheType::Normal);
    // One copy belongs to the test and one to each of the two callbacks.
    EXPECT_EQ(token.use_count(), 3);
    ASSERT_TRUE(StepUntil([&] { return LogCount(LogType::Error, "Model Object 4 load failed.") == 1; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(token.use_count(), 1) << "both callbacks released";
    EXPECT_EQ(ModelObject::PoolSize(4), 0u);
}

TEST_F(ModelObjectTest, AnIdleWrapperWhoseObjectWasDestroyedIsSkippedEachTime)
{
    AddWeapon();
    Model broken = Loaded();
    broken->Destroy();
    // The object is destroyed directly and not through the wrapper, which stays in the pool
    // without a usable object.
    Platform::Engine::Object::Destroy(broken->gameObject());
    Step();
    EXPECT_TRUE(broken->AbnormalFailure());
    std::vector<Model> resumed;
    // An id other than 0 shows that the idle wrapper was passed over and a load started.
    EXPECT_NE(Create(1, &resumed), 0u) << "a new load";
    const std::string line = "===========================Model Object GO abnormal failure at 1  sword"
                             "===========================";
    EXPECT_EQ(LogCount(LogType::Log, line), 1u);
    ASSERT_TRUE(StepUntil([&] { return !resumed.empty(); }));
    EXPECT_NE(resumed[0], broken);
    // The pool counts both the broken wrapper and the newly loaded one.
    EXPECT_EQ(ModelObject::PoolSize(1), 2u) << "the broken one stays";
}

TEST_F(ModelObjectTest, LayerReachesEveryDescendantAndIsReadWhileIdle)
{
    AddWeapon();
    Model sword = Loaded();
    sword->Layer(eLayer::Role);
    SceneObject* go = sword->gameObject();
    EXPECT_EQ(go->Layer(), static_cast<int>(eLayer::Role));
    EXPECT_EQ(go->FindChild("blade/tip")->Layer(), static_cast<int>(eLayer::Role));
    sword->Destroy();
    // Unlike the name and the scale, the layer can be read while idle. It also still has the value
    // set during use: giving the wrapper back does not reset it.
    EXPECT_EQ(sword->Layer(), eLayer::Role);
    sword->Layer(eLayer::UI);
    EXPECT_EQ(go->Layer(), static_cast<int>(eLayer::Role)) << "not written while idle";
}

TEST_F(ModelObjectTest, SettersWriteOnlyValuesThatDiffer)
{
    AddWeapon();
    Model sword = Loaded();
    Platform::Engine::Transform* t = sword->transform();
    const Quaternion start = Quaternion::Euler(0, 30, 0);
    t->SetLocalRotation(start);
    // Equal to the engine's tolerance: not written, so the stored value stays exactly the old one.
    Quaternion near = start;
    // The change is tiny but large enough to alter the stored float, so the exact comparison below
    // would notice a write.
    near.w += 1e-7f;
    sword->LocalRotation(near);
    EXPECT_EQ(t->LocalRotation().w, start.w);
    // Turned by 60 degrees, w is about 0.866 against 0.966 at 30 degrees: well outside the
    // tolerance, so this value has to be written.
    const Quaternion other = Quaternion::Euler(0, 60, 0);
    sword->LocalRotation(other);
    EXPECT_EQ(t->LocalRotation().w, other.w);
    sword->Active(false);
    EXPECT_FALSE(sword->ActiveInHierarchy());
    // Inactive is not idle: the wrapper is still in use and its reads work. Turned by 60 degrees
    // about y, the forward vector has x = sin 60°, about 0.866.
    EXPECT_NEAR(sword->Forward().x, std::sin(60.0f * 3.14159265f / 180.0f), 1e-5f);
}

} // namespace
} // namespace ResourceTest
