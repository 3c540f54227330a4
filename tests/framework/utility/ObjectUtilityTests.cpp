#include "framework/utility/ObjectUtility.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace CorvaFramework;
using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// obj with children A and B; A has A1, A1 has A1a; B has B1.
class ObjectUtilityTest : public EngineTest
{
protected:
    SceneObject* Add(const char* name, SceneObject* parent)
    {
        SceneObject* object = SceneObject::Create(name);
        object->SetParent(parent);
        return object;
    }

    SceneObject* obj = SceneObject::Create("obj");
    SceneObject* a = Add("A", obj);
    SceneObject* b = Add("B", obj);
    SceneObject* a1 = Add("A1", a);
    SceneObject* a1a = Add("A1a", a1);
    SceneObject* b1 = Add("B1", b);
};

TEST_F(ObjectUtilityTest, SearchTestsALevelWholeThenDescendsChildByChild)
{
    std::vector<std::string> visited;
    const ObjectUtility::VisitObjFunc<std::string> visit = [&](SceneObject* object, const std::string& sought)
    {
        visited.push_back(object->Name());
        return object->Name() == sought;
    };
    EXPECT_EQ(ObjectUtility::TravelObj<std::string>(obj, visit, "none", true, true), nullptr);
    EXPECT_EQ(visited, (std::vector<std::string>{"obj", "A", "B", "A1", "A1a", "B1"}));
    visited.clear();
    EXPECT_EQ(ObjectUtility::TravelObj<std::string>(obj, visit, "A1", true, false), a1);
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "A1"}));
    EXPECT_EQ(ObjectUtility::TravelObj<std::string>(obj, visit, "obj", false, true), obj);
    EXPECT_EQ(ObjectUtility::TravelObj<std::string>(nullptr, visit, "obj", true, true), nullptr);
}

TEST_F(ObjectUtilityTest, FindsChildrenByNameIgnoringCase)
{
    const struct
    {
        const char* name;
        bool recursive;
        SceneObject* expected;
    } cases[] = {
        {"b", false, b},        {"a1", false, nullptr}, {"a1", true, a1},       {"A1A", true, a1a},
        {"obj", true, nullptr}, {"b1", true, b1},       {"B1x", true, nullptr}, {"", true, nullptr},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(ObjectUtility::FindChildByName(obj, test.name, test.recursive), test.expected)
            << '"' << test.name << "\" recursive " << test.recursive;
    }
    SceneObject* twin = Add("a", obj);
    EXPECT_EQ(ObjectUtility::FindChildByName(obj, "a", false), a) << "the first in child order";
    EXPECT_NE(twin, a);

    // Letters beyond A to Z fold too.
    SceneObject* accented = Add("\u00C9P\u00C9E", obj);
    SceneObject* cyrillic = Add("\u041C\u0415\u0427", b1);
    EXPECT_EQ(ObjectUtility::FindChildByName(obj, "\u00E9p\u00E9e", false), accented);
    EXPECT_EQ(ObjectUtility::FindChildByName(obj, "\u043C\u0435\u0447", true), cyrillic);
    EXPECT_EQ(ObjectUtility::FindChildByName(obj, "\u4E2D", true), nullptr);
}

TEST_F(ObjectUtilityTest, SetsTheLayerOfEverythingBelow)
{
    obj->SetLayer(2);
    ObjectUtility::SetChildLayer(&obj->GetTransform(), 9);
    EXPECT_EQ(obj->Layer(), 2) << "the object itself keeps its layer";
    for (SceneObject* below : {a, b, a1, a1a, b1})
    {
        EXPECT_EQ(below->Layer(), 9) << below->Name();
    }
    ObjectUtility::SetChildLayer(&a1a->GetTransform(), 4);
    EXPECT_EQ(a1a->Layer(), 9) << "a leaf has nothing below";
    ObjectUtility::SetChildLayer(nullptr, 4);
}

// A scene-object wrapper that records the order of its local setters.
struct Wrapper
{
    std::vector<std::string> calls;
    Vector3 scale;
    void SetLocalPosition(Vector3) { calls.push_back("position"); }
    void SetLocalRotation(Quaternion) { calls.push_back("rotation"); }
    void SetLocalScale(Vector3 value)
    {
        calls.push_back("scale");
        scale = value;
    }
};

TEST_F(ObjectUtilityTest, StandardLocalTransformHasScaleSevenTenths)
{
    Transform& transform = a->GetTransform();
    transform.SetLocalPosition({1, 2, 3});
    transform.SetLocalRotation(Quaternion::Euler(10, 20, 30));
    ObjectUtility::IdentityTransform(a);
    EXPECT_TRUE(transform.LocalPosition() == Vector3::zero());
    EXPECT_TRUE(transform.LocalRotation() == Quaternion::identity());
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 0.7f);
    EXPECT_FLOAT_EQ(transform.LocalScale().y, 0.7f);
    EXPECT_FLOAT_EQ(transform.LocalScale().z, 0.7f);
    ObjectUtility::IdentityTransform(static_cast<SceneObject*>(nullptr));

    Wrapper wrapper;
    ObjectUtility::IdentityTransform(&wrapper);
    EXPECT_EQ(wrapper.calls, (std::vector<std::string>{"position", "rotation", "scale"}));
    EXPECT_FLOAT_EQ(wrapper.scale.y, 0.7f);
    ObjectUtility::IdentityTransform(static_cast<Wrapper*>(nullptr));
}

struct Settings
{
    int level = 0;
    std::string name;
    std::shared_ptr<std::vector<int>> list;
};

TEST(ObjectUtilityCloneTest, ShallowCopiesFieldsAndSharesReferencedObjects)
{
    const Settings original{3, "x", std::make_shared<std::vector<int>>(std::vector<int>{1, 2})};
    const std::shared_ptr<Settings> clone = ObjectUtility::MemberClone(&original);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->level, 3);
    EXPECT_EQ(clone->name, "x");
    EXPECT_EQ(clone->list, original.list);
    EXPECT_EQ(ObjectUtility::MemberClone<Settings>(nullptr), nullptr);
}

// A class in the type registry: only its public fields are copied.
struct Account
{
    int level = 0;
    std::shared_ptr<std::vector<int>> list;
    std::string password = "unset"; // private
    std::string title = "unset";    // behind the property "Title"
};

TEST(ObjectUtilityCloneTest, ARegisteredClassGivesOnlyItsPublicFields)
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       using namespace Platform::Runtime;
                       FieldInfo::Options hidden;
                       hidden.isPrivate = true;
                       DefineClass<Account>("CorvaTest.CloneAccount")
                           .Field("level", &Account::level)
                           .Field("list", &Account::list)
                           .Field("password", &Account::password, hidden)
                           .Property<std::string>(
                               "Title", [](const Account& a) { return a.title; },
                               [](Account& a, std::string title) { a.title = std::move(title); })
                           .Register();
                   });
    Account original;
    original.level = 4;
    original.list = std::make_shared<std::vector<int>>(std::vector<int>{7});
    original.password = "pw";
    original.title = "King";
    const std::shared_ptr<Account> clone = ObjectUtility::MemberClone(&original);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->level, 4);
    EXPECT_EQ(clone->list, original.list);
    EXPECT_EQ(clone->password, "unset");
    EXPECT_EQ(clone->title, "unset");
}

} // namespace
} // namespace CorvaTest
