#pragma once
// A leaf that yields a fixed list of results and then ends, counting how often it was started, and a
// helper that steps a task and records what each step gave ("C", "F", "S", "X" for COMPLETED, "-" for ended).

#include <string>
#include <vector>

#include "ai/LeafNode.h"

namespace CorvaTest
{

class ScriptedNode : public BehaviorTree::LeafNode
{
public:
    ScriptedNode() = default;
    explicit ScriptedNode(std::vector<BehaviorTree::NRESULT> script) : script(std::move(script)) {}

    BehaviorTree::Task NodeTask() override
    {
        ++starts;
        for (BehaviorTree::NRESULT result : script)
        {
            ++steps;
            co_yield result;
        }
        ++steps;
    }

    std::vector<BehaviorTree::NRESULT> script;
    int starts = 0;
    int steps = 0;
};

inline std::string Letter(BehaviorTree::Task& task)
{
    if (!task.MoveNext())
    {
        return "-";
    }
    switch (task.Current())
    {
    case BehaviorTree::NRESULT::CONTINUE:
        return "C";
    case BehaviorTree::NRESULT::FAILURE:
        return "F";
    case BehaviorTree::NRESULT::SUCCESS:
        return "S";
    case BehaviorTree::NRESULT::COMPLETED:
        return "X";
    }
    return "?";
}

// The letters of `steps` steps, joined.
inline std::string Steps(BehaviorTree::Task& task, int steps)
{
    std::string letters;
    for (int i = 0; i < steps; ++i)
    {
        letters += Letter(task);
    }
    return letters;
}

inline std::vector<BehaviorTree::NRESULT> Script(const std::string& letters)
{
    std::vector<BehaviorTree::NRESULT> script;
    for (char c : letters)
    {
        script.push_back(c == 'C'   ? BehaviorTree::NRESULT::CONTINUE
                         : c == 'F' ? BehaviorTree::NRESULT::FAILURE
                         : c == 'S' ? BehaviorTree::NRESULT::SUCCESS
                                    : BehaviorTree::NRESULT::COMPLETED);
    }
    return script;
}

inline std::shared_ptr<ScriptedNode> Scripted(const std::string& letters)
{
    return std::make_shared<ScriptedNode>(Script(letters));
}

} // namespace CorvaTest
