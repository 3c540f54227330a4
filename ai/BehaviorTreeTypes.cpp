/*
 * Describes the node classes, enumerations and task type to the type registry, and answers the two
 * catalogue queries from it. RegisterAll runs behind a once flag, which both GetTypes functions
 * pass before they read the registry. Its order matters, because the catalogue lists types in
 * registration order; it also enters each base before the classes that name it. Attributes carry
 * the catalogue's data: a node attribute decides whether a class is offered, and a description
 * attribute goes with a field.
 */
#include "ai/BehaviorTreeTypes.h"

#include <memory>
#include <mutex>

#include "ai/BehaviorTreeDescriptionAttribute.h"
#include "ai/BehaviorTreeIconAttribute.h"
#include "ai/BehaviorTreeNodeAttribute.h"
#include "ai/Composites.h"
#include "ai/Decorators.h"
#include "ai/Leaves.h"
#include "ai/MethodBaseNode.h"
#include "ai/RootNode.h"
#include "ai/TestNode.h"
#include "ai/Variables.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace BehaviorTree
{

namespace
{
using Platform::Runtime::DefineClass;
using Platform::Runtime::DefineEnum;
using Platform::Runtime::FieldInfo;
using Platform::Runtime::GenericTypeName;

// One immutable attribute is shared by the classes that are listed directly. The local static is
// built at the first call, which the language makes thread-safe.
std::shared_ptr<const BehaviorTreeNodeAttribute> Listed()
{
    static const auto attribute = std::make_shared<const BehaviorTreeNodeAttribute>(true);
    return attribute;
}

// Wraps a description as field options. The default argument is evaluated at each call, so a field
// described without arguments gets an attribute of its own, with no display name and priority 0.
FieldInfo::Options Described(std::shared_ptr<const BehaviorTreeDescriptionAttribute> description =
                                 std::make_shared<const BehaviorTreeDescriptionAttribute>())
{
    FieldInfo::Options options;
    options.attributes.push_back(std::move(description));
    return options;
}

// Shorthand for a listed class that registers no fields; a class with fields has to spell out the
// chain, since the builder is finished here by Register().
template <class T, class B> void Node(const char* name)
{
    // The `template` keyword is required because the builder's type depends on T; without it the
    // `<` after Base would be read as a comparison.
    DefineClass<T>(std::string("BehaviorTree.") + name).template Base<B>().Attribute(Listed()).Register();
}

// Classes entered without Listed() or a listed base, such as the plain bases, stay out of the node
// catalogue. A new node class belongs after its base, at the place where the catalogue should show
// it.
void RegisterAll()
{
    // The registered names are plain strings, so renaming an enumerator in C++ does not change the
    // name entered here; the two have to be kept in step by hand.
    DefineEnum<NRESULT>("BehaviorTree.NRESULT")
        .Member("CONTINUE", NRESULT::CONTINUE)
        .Member("FAILURE", NRESULT::FAILURE)
        .Member("SUCCESS", NRESULT::SUCCESS)
        .Member("COMPLETED", NRESULT::COMPLETED)
        .Register();
    DefineEnum<ParallelPolicy>("BehaviorTree.ParallelPolicy")
        .Member("FailIfOneFails", ParallelPolicy::FailIfOneFails)
        .Member("SucceedIfOneSucceeds", ParallelPolicy::SucceedIfOneSucceeds)
        .Register();
    DefineEnum<MutationPolicy>("BehaviorTree.MutationPolicy")
        .Member("MoveToTop", MutationPolicy::MoveToTop)
        .Member("MoveToBottom", MutationPolicy::MoveToBottom)
        .Register();
    DefineEnum<SendMessageOptions>("BehaviorTree.SendMessageOptions")
        .Member("RequireReceiver", SendMessageOptions::RequireReceiver)
        .Member("DontRequireReceiver", SendMessageOptions::DontRequireReceiver)
        .Register();
    // The task an Action's method returns.
    DefineClass<Task>(GenericTypeName<NRESULT>("System.Collections.Generic.IEnumerator`1"))
        .Assembly(std::string(Platform::Runtime::kCoreLibrary))
        .Register();

    // The explicit int32_t picks the priority constructor, so `enabled` gets priority -2, below
    // the default 0, and no display name. uid and notes are registered without any description.
    DefineClass<BaseNode>("BehaviorTree.BaseNode")
        .Field("uid", &BaseNode::uid)
        .Field("notes", &BaseNode::notes)
        .Field("enabled", &BaseNode::enabled,
               Described(std::make_shared<const BehaviorTreeDescriptionAttribute>(int32_t{-2})))
        .Register();
    // The structural classes from here to MethodBaseNode carry no node attribute, and neither do
    // their bases, so the node query passes over them.
    DefineClass<BranchNode>("BehaviorTree.BranchNode").Base<BaseNode>().Register();
    DefineClass<DecoratorNode>("BehaviorTree.DecoratorNode").Base<BranchNode>().Register();
    DefineClass<LeafNode>("BehaviorTree.LeafNode").Base<BaseNode>().Register();
    DefineClass<RootNode>("BehaviorTree.RootNode").Base<DecoratorNode>().Register();
    // ClassName and MethodName are entered here once; Action, Condition and Function name this
    // class as their base and add no fields of their own.
    DefineClass<MethodBaseNode>("BehaviorTree.MethodBaseNode")
        .Base<LeafNode>()
        .Field("ClassName", &MethodBaseNode::ClassName)
        .Field("MethodName", &MethodBaseNode::MethodName)
        .Register();

    Node<Selector, BranchNode>("Selector");
    Node<Sequence, BranchNode>("Sequence");
    // The text argument picks the display name constructor, so the field is shown as "Policy" and
    // its priority stays 0.
    DefineClass<Parallel>("BehaviorTree.Parallel")
        .Base<BranchNode>()
        .Attribute(Listed())
        .Field("policy", &Parallel::policy,
               Described(std::make_shared<const BehaviorTreeDescriptionAttribute>("Policy")))
        .Register();
    Node<RandomSelector, BranchNode>("RandomSelector");
    DefineClass<MutatingSelector>("BehaviorTree.MutatingSelector")
        .Base<BranchNode>()
        .Attribute(Listed())
        .Field("mutation", &MutatingSelector::mutation,
               Described(std::make_shared<const BehaviorTreeDescriptionAttribute>("Mutation")))
        .Register();

    // IfNode derives from DecoratorNode and not from MethodBaseNode, so it has to register its own
    // ClassName and MethodName.
    DefineClass<IfNode>("BehaviorTree.IfNode")
        .Base<DecoratorNode>()
        .Attribute(Listed())
        .Field("ClassName", &IfNode::ClassName)
        .Field("MethodName", &IfNode::MethodName)
        .Register();
    Node<InvertNode, DecoratorNode>("InvertNode");
    // The field has a description attribute but no display name in it, unlike the policy of
    // Parallel.
    DefineClass<LoopNode>("BehaviorTree.LoopNode")
        .Base<DecoratorNode>()
        .Attribute(Listed())
        .Field("loops", &LoopNode::loops, Described())
        .Register();
    Node<RepeatNode, DecoratorNode>("RepeatNode");
    Node<UntilSuccessNode, DecoratorNode>("UntilSuccessNode");
    Node<UntilFailureNode, DecoratorNode>("UntilFailureNode");
    DefineClass<TimeLimitNode>("BehaviorTree.TimeLimitNode")
        .Base<DecoratorNode>()
        .Attribute(Listed())
        .Field("seconds", &TimeLimitNode::seconds, Described())
        .Register();
    DefineClass<CDNode>("BehaviorTree.CDNode")
        .Base<DecoratorNode>()
        .Attribute(Listed())
        .Field("seconds", &CDNode::seconds, Described())
        .Register();
    DefineClass<RandomNode>("BehaviorTree.RandomNode")
        .Base<DecoratorNode>()
        .Attribute(Listed())
        .Field("probability", &RandomNode::probability, Described())
        .Register();

    // These three have MethodBaseNode as their base, so that class must already be registered at
    // this point.
    Node<Action, MethodBaseNode>("Action");
    Node<Condition, MethodBaseNode>("Condition");
    Node<Function, MethodBaseNode>("Function");

    Node<Fail, LeafNode>("Fail");
    DefineClass<Sleep>("BehaviorTree.Sleep")
        .Base<LeafNode>()
        .Attribute(Listed())
        .Field("seconds", &Sleep::seconds, Described())
        .Field("variance", &Sleep::variance, Described())
        .Register();
    DefineClass<SendMessage>("BehaviorTree.SendMessage")
        .Base<LeafNode>()
        .Attribute(Listed())
        .Field("methodName", &SendMessage::methodName, Described())
        .Field("pathToGameObject", &SendMessage::pathToGameObject, Described())
        .Field("messageOptions", &SendMessage::messageOptions, Described())
        .Register();
    DefineClass<StartCoroutine>("BehaviorTree.StartCoroutine")
        .Base<LeafNode>()
        .Attribute(Listed())
        .Field("coroutineName", &StartCoroutine::coroutineName, Described())
        .Register();
    // Neither coroutine node is a base of the other, so each registers its own coroutineName.
    DefineClass<StopCoroutine>("BehaviorTree.StopCoroutine")
        .Base<LeafNode>()
        .Attribute(Listed())
        .Field("coroutineName", &StopCoroutine::coroutineName, Described())
        .Register();
    DefineClass<ConsoleMessage>("BehaviorTree.ConsoleMessage")
        .Base<LeafNode>()
        .Attribute(Listed())
        .Field("text", &ConsoleMessage::text, Described())
        .Register();
    DefineClass<Bubble>("BehaviorTree.Bubble")
        .Base<LeafNode>()
        .Attribute(Listed())
        .Field("text", &Bubble::text, Described())
        .Register();

    // Variables has no registered base and no node attribute, so the node query leaves it out; its
    // icon attribute is what brings it into the icon query.
    DefineClass<Variables>("BehaviorTree.Variables")
        .Attribute(std::make_shared<const BehaviorTreeIconAttribute>("variables"))
        .Register();

    // The game's own action, listed through its base after the library's nodes.
    DefineClass<TestNode>("TestNode").Base<Action>().Register();
}
} // namespace

// Callers that arrive during the first run wait until it is complete. If RegisterAll throws, the
// flag stays unset and the next call runs it again from the start. RegisterAll must not call this
// function itself, since re-entering the same flag can deadlock.
void RegisterBehaviorTreeTypes()
{
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

std::vector<const Platform::Runtime::TypeInfo*> BehaviorTreeNodeAttribute::GetTypes()
{
    // Without this, a query made before anything else had registered the types would find none of
    // the library's nodes.
    RegisterBehaviorTreeTypes();
    std::vector<const Platform::Runtime::TypeInfo*> types;
    for (const auto* type : Platform::Runtime::TypeRegistry::Instance().Types())
    {
        // The lookup includes inherited attributes, which is how TestNode gets listed through
        // Action. A subclass with an attribute of its own whose `show` is false would be left out
        // even under a listed base.
        const auto* attribute = type->GetAttribute<BehaviorTreeNodeAttribute>();
        if (attribute != nullptr && attribute->show)
        {
            types.push_back(type);
        }
    }
    return types;
}

std::vector<const Platform::Runtime::TypeInfo*> BehaviorTreeIconAttribute::GetTypes()
{
    RegisterBehaviorTreeTypes();
    std::vector<const Platform::Runtime::TypeInfo*> types;
    for (const auto* type : Platform::Runtime::TypeRegistry::Instance().Types())
    {
        // Carrying the attribute is enough here: there is no flag to hide a type, and the icon's
        // name is not looked at.
        if (type->GetAttribute<BehaviorTreeIconAttribute>() != nullptr)
        {
            types.push_back(type);
        }
    }
    return types;
}

} // namespace BehaviorTree
