#include "game/app/LauncherProgress.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

namespace
{
LauncherProgress::Listener& Current()
{
    return CorvaFramework::ClassStatic<LauncherProgress::Listener>();
}
} // namespace

void LauncherProgress::SetListener(Listener listener)
{
    Current() = std::move(listener);
}

void LauncherProgress::Report(const std::string& step)
{
    // A copy: the listener may replace itself.
    if (Listener listener = Current())
    {
        listener(step);
    }
}

} // namespace CorvaGame
