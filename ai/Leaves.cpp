/*
 * Implements leaves that do their work in the first step and yield a single result. Sleep is the
 * exception: it yields CONTINUE until enough tree-clock time has passed.
 */
#include "ai/Leaves.h"

#include "ai/NamedRoutines.h"
#include "ai/RandomSource.h"
#include "ai/TreeClock.h"
#include "framework/log/CDebug.h"
#include "platform/runtime/Format.h"

namespace BehaviorTree
{

using Platform::Runtime::Format;

std::string Sleep::ToString() const
{
    std::string label = Format("休眠-叶节点 {0} ", seconds);
    if (variance != 0)
    {
        label += Format("(+- {0})", variance);
    }
    return label;
}

Task Sleep::NodeTask()
{
    const float start = TreeClockNow();
    // Drawn once per start, so the length stays fixed while waiting: 2 seconds with a variance of
    // 1 lasts between 1.5 and 2.5. No random number is used up when the variance is zero.
    const float spread =
        variance != 0 ? RandomSource::Current().Range(-0.5f * variance, 0.5f * variance) : 0.0f;
    const float duration = seconds + spread;
    // Equality still waits, so even a zero-length sleep yields CONTINUE until the clock moves on.
    while (TreeClockNow() - duration <= start)
    {
        co_yield NRESULT::CONTINUE;
    }
    co_yield NRESULT::SUCCESS;
}

Task Fail::NodeTask()
{
    co_yield NRESULT::FAILURE;
}

std::string SendMessage::ToString() const
{
    return Format("发送消息,-叶节点 - {0}", methodName);
}

Task SendMessage::NodeTask()
{
    co_yield NRESULT::SUCCESS;
}

std::string StartCoroutine::ToString() const
{
    return Format("执行协同 - {0}", coroutineName);
}

void StartCoroutine::OnEnable()
{
    LeafNode::OnEnable();
}

Task StartCoroutine::NodeTask()
{
    // The returned flag is ignored, so the leaf succeeds even when no routine could be started.
    NamedRoutines::Start(coroutineName.value_or(""));
    co_yield NRESULT::SUCCESS;
}

std::string StopCoroutine::ToString() const
{
    return Format("停止协同 - {0}", coroutineName);
}

void StopCoroutine::OnEnable()
{
    target = BTControlSystem;
    LeafNode::OnEnable();
}

Task StopCoroutine::NodeTask()
{
    NamedRoutines::Stop(coroutineName.value_or(""));
    co_yield NRESULT::SUCCESS;
}

Task ConsoleMessage::NodeTask()
{
    CorvaFramework::CDebug::Log(text.value_or(""));
    co_yield NRESULT::CONTINUE;
}

Task Bubble::NodeTask()
{
    co_yield NRESULT::SUCCESS;
}

} // namespace BehaviorTree
