/*
 * Tests the catalogue that reads behaviour tree attributes back out of the type registry.
 * RegisterGameNodes fills the registry with the library's types and then three game nodes, and
 * each test calls it first, so a test can run alone or in any order. The tests ask for the types
 * that carry an attribute, look fields up by name for their descriptions, and write a node's field
 * through its type information.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "ai/BehaviorTreeDescriptionAttribute.h"
#include "ai/BehaviorTreeIconAttribute.h"
#include "ai/BehaviorTreeNodeAttribute.h"
#include "ai/BehaviorTreeTypes.h"
#include "ai/Decorators.h"
#include "ai/MethodBaseNode.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace
{

using namespace BehaviorTree;
using Platform::Runtime::TypeInfo;

// A hidden node and a listed subclass of the hidden one; the game's TestNode is a subclass of a listed
// node.
class HiddenNode : public LeafNode
{
};
// Registered without an attribute of its own, so it stays out of the list as its base does;
// ShownChild shows that a subclass can override the hidden base.
class HiddenChild : public HiddenNode
{
};
class ShownChild : public HiddenNode
{
};

void RegisterGameNodes()
{
    // The registry outlives a single test, so the types are defined once per process however many
    // tests ask for them.
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            RegisterBehaviorTreeTypes();
            Platform::Runtime::DefineClass<HiddenNode>("Game.HiddenNode")
                .Base<LeafNode>()
                .Attribute(std::make_shared<BehaviorTreeNodeAttribute>(false))
                .Register();
            Platform::Runtime::DefineClass<HiddenChild>("Game.HiddenChild").Base<HiddenNode>().Register();
            Platform::Runtime::DefineClass<ShownChild>("Game.ShownChild")
                .Base<HiddenNode>()
                .Attribute(std::make_shared<BehaviorTreeNodeAttribute>(true))
                .Register();
        });
}

// The set makes the comparison independent of registration order, but it also swallows duplicates,
// so callers check the count separately.
std::set<std::string> Names(const std::vector<const TypeInfo*>& types)
{
    std::set<std::string> names;
    for (const TypeInfo* type : types)
    {
        names.insert(type->FullName());
    }
    return names;
}

TEST(Catalogue, ListsTheTwentyFourNodeTypesAndTheirSubclasses)
{
    RegisterGameNodes();
    std::set<std::string> expected;
    for (const char* name :
         {"Selector",         "Sequence",      "Parallel",       "RandomSelector", "MutatingSelector",
          "IfNode",           "InvertNode",    "LoopNode",       "RepeatNode",     "UntilSuccessNode",
          "UntilFailureNode", "TimeLimitNode", "CDNode",         "RandomNode",     "Action",
          "Condition",        "Function",      "Fail",           "Sleep",          "SendMessage",
          "StartCoroutine",   "StopCoroutine", "ConsoleMessage", "Bubble"})
    {
        expected.insert(std::string("BehaviorTree.") + name);
    }
    // Guards the list above: a name typed twice would collapse in the set and leave fewer than 24.
    // The two subclasses are added only after this check.
    ASSERT_EQ(expected.size(), 24u);
    expected.insert("TestNode");
    expected.insert("Game.ShownChild");
    const auto types = BehaviorTreeNodeAttribute::GetTypes();
    EXPECT_EQ(Names(types), expected);
    // Equal sets do not rule out a type listed twice; equal sizes do, with 26 expected on both
    // sides.
    EXPECT_EQ(types.size(), expected.size());
    // Registration order: the library's own before the game's.
    EXPECT_EQ(types.front()->FullName(), "BehaviorTree.Selector");
}

TEST(Catalogue, IconsAndFieldDescriptions)
{
    RegisterGameNodes();
    const auto icons = BehaviorTreeIconAttribute::GetTypes();
    // The test stops here unless there is exactly one icon type, since the next lines index the
    // first element.
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->FullName(), "BehaviorTree.Variables");
    EXPECT_EQ(icons[0]->GetAttribute<BehaviorTreeIconAttribute>()->icon, "variables");
    EXPECT_EQ(BehaviorTreeIconAttribute().icon, "default");

    const auto& registry = Platform::Runtime::TypeRegistry::Instance();
    // Finds the description attribute of a field, or null. It uses EXPECT and explicit null checks
    // because gtest's ASSERT macros need a function that returns void, and it must go on without
    // dereferencing a null type or field.
    const auto description = [&](const char* type, const char* field)
    {
        const TypeInfo* info = registry.Find(type);
        EXPECT_NE(info, nullptr) << type;
        const auto* fieldInfo = info != nullptr ? info->FindField(field) : nullptr;
        EXPECT_NE(fieldInfo, nullptr) << type << "." << field;
        return fieldInfo != nullptr ? fieldInfo->GetAttribute<BehaviorTreeDescriptionAttribute>() : nullptr;
    };
    const auto* enabled = description("BehaviorTree.Sleep", "enabled"); // inherited from BaseNode
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->priority, -2);
    EXPECT_FALSE(enabled->displayName.has_value());
    EXPECT_EQ(description("BehaviorTree.MutatingSelector", "mutation")->displayName, "Mutation");
    EXPECT_EQ(description("BehaviorTree.Parallel", "policy")->displayName, "Policy");
    // These fields carry a bare description: the attribute is present, but it has no display name
    // and keeps priority 0.
    for (auto [type, field] : std::initializer_list<std::pair<const char*, const char*>>{
             {"BehaviorTree.LoopNode", "loops"},
             {"BehaviorTree.RandomNode", "probability"},
             {"BehaviorTree.TimeLimitNode", "seconds"},
             {"BehaviorTree.CDNode", "seconds"},
             {"BehaviorTree.Sleep", "seconds"},
             {"BehaviorTree.Sleep", "variance"},
             {"BehaviorTree.ConsoleMessage", "text"},
             {"BehaviorTree.Bubble", "text"},
             {"BehaviorTree.SendMessage", "methodName"},
             {"BehaviorTree.SendMessage", "pathToGameObject"},
             {"BehaviorTree.SendMessage", "messageOptions"},
             {"BehaviorTree.StartCoroutine", "coroutineName"},
             {"BehaviorTree.StopCoroutine", "coroutineName"}})
    {
        const auto* plain = description(type, field);
        ASSERT_NE(plain, nullptr) << type << "." << field;
        EXPECT_FALSE(plain->displayName.has_value());
        EXPECT_EQ(plain->priority, 0);
    }
}

TEST(Catalogue, ListedFieldsReadTheNodesValues)
{
    RegisterGameNodes();
    const TypeInfo* loop = Platform::Runtime::TypeRegistry::Instance().Find("BehaviorTree.LoopNode");
    ASSERT_NE(loop, nullptr);
    Platform::Runtime::Boxed node = loop->CreateInstance();
    // The value is boxed as int32_t and written through the field's type information; the typed
    // pointer taken from the same box must then see the 7.
    loop->FindField("loops")->SetValue(node, Platform::Runtime::Boxed(int32_t{7}));
    EXPECT_EQ(node.Get<std::shared_ptr<BehaviorTree::LoopNode>>()->loops, 7);
}

} // namespace
