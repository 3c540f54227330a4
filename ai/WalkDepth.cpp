#include "ai/WalkDepth.h"

#include "framework/log/CDebug.h"

namespace BehaviorTree
{

namespace
{
thread_local int t_WalkDepth = 0;
}

WalkDepth::WalkDepth() noexcept
{
    ++t_WalkDepth;
}

WalkDepth::~WalkDepth()
{
    --t_WalkDepth;
}

bool WalkDepth::Allowed(const char* walk) const
{
    if (t_WalkDepth <= MaxDepth)
    {
        return true;
    }
    CorvaFramework::CDebug::LogError("Behaviour tree nesting is deeper than {0} levels; {1} skips the rest",
                                     MaxDepth, walk);
    return false;
}

} // namespace BehaviorTree
