// Ticking a behaviour tree of 1,000 nodes (a sequence of 9 sequences of 110 method-call leaves that
// tally and test named numbers on a variable store), against a loop making the same calls as plain C++
// function calls. Items are method calls.
#include "ai/BehaviorTreeTypes.h"
#include "ai/Composites.h"
#include "ai/MethodBaseNode.h"
#include "ai/RootNode.h"
#include "ai/Variables.h"
#include "platform/runtime/TypeRegistryBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace BehaviorTree;
using Platform::Runtime::Boxed;

constexpr int kGroups = 9;
constexpr int kLeaves = 110; // 1 + 9 + 990 = 1,000 nodes under the root

Variables g_Board;
int64_t g_Calls = 0;

void Tally(std::string name, float amount)
{
    ++g_Calls;
    g_Board.AddNumber(name, amount);
}

bool Below(std::string name, float limit)
{
    ++g_Calls;
    return g_Board.NumberLessThan(name, limit);
}

void Register()
{
    static const bool once = []
    {
        RegisterBehaviorTreeTypes();
        Platform::Runtime::DefineStaticClass("Board")
            .Method<&Tally>("Tally", {"name", "amount"})
            .Method<&Below>("Below", {"name", "limit"})
            .Register();
        return true;
    }();
    (void)once;
}

std::string Name(int group, int leaf)
{
    return "v" + std::to_string((group * kLeaves + leaf) % 16);
}

template <class T> std::shared_ptr<T> Leaf(const char* method, const std::string& name, float value)
{
    auto node = std::make_shared<T>();
    node->ClassName = "Board";
    node->MethodName = method;
    node->method.parameters["name"] = Boxed(name);
    node->method.parameters[method[0] == 'T' ? "amount" : "limit"] = Boxed(value);
    return node;
}

std::shared_ptr<RootNode> BuildTree()
{
    auto root = std::make_shared<RootNode>();
    auto top = std::make_shared<Sequence>();
    root->Add(top);
    for (int g = 0; g < kGroups; ++g)
    {
        auto group = top->Add<Sequence>();
        for (int l = 0; l < kLeaves; ++l)
        {
            if (l % 2 == 0)
                group->Add(Leaf<Function>("Tally", Name(g, l), 1.0f));
            else
                group->Add(Leaf<Condition>("Below", Name(g, l), 1e30f));
        }
    }
    root->OnEnable();
    return root;
}

void BM_BehaviorTreeTick(benchmark::State& state)
{
    Register();
    auto root = BuildTree();
    Task task = root->NodeTask();
    g_Calls = 0;
    for (auto _ : state)
    {
        task.MoveNext();
    }
    state.SetItemsProcessed(g_Calls);
    state.counters["calls_per_tick"] = static_cast<double>(g_Calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BehaviorTreeTick);

// The same calls in the same order, one per iteration, written as plain C++ calls of the two functions
// with the leaves' names and numbers: no invoker, no boxed arguments.
void BM_BehaviorTreeTick_PlainCppCalls(benchmark::State& state)
{
    struct Call
    {
        bool tally;
        std::string name;
        float value;
    };
    std::vector<Call> calls;
    for (int g = 0; g < kGroups; ++g)
    {
        for (int l = 0; l < kLeaves; ++l)
        {
            calls.push_back({l % 2 == 0, Name(g, l), l % 2 == 0 ? 1.0f : 1e30f});
        }
    }
    g_Calls = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        const Call& call = calls[next];
        if (call.tally)
        {
            Tally(call.name, call.value);
        }
        else
        {
            benchmark::DoNotOptimize(Below(call.name, call.value));
        }
        if (++next == calls.size())
        {
            next = 0;
        }
    }
    state.SetItemsProcessed(g_Calls);
}
BENCHMARK(BM_BehaviorTreeTick_PlainCppCalls);

} // namespace
