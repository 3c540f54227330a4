/*
 * Tells the class-wide listener about a state change, then hands over to FSMState for the state's
 * own work. Both listeners receive the id of the state they are called on, not that of its
 * neighbour.
 */
#include "game/app/GameStateBase.h"

#include <utility>

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

namespace
{
GameStateBase::EnterListener& Listener()
{
    return CorvaFramework::ClassStatic<GameStateBase::EnterListener>();
}
struct ExitListenerTag;
GameStateBase::ExitListener& LeaveListener()
{
    // Tagged: both listeners have one type.
    return CorvaFramework::ClassStatic<GameStateBase::ExitListener, ExitListenerTag>();
}
} // namespace

void GameStateBase::Enter(GlobalAction lastStateID)
{
    // A copy: the listener may replace itself.
    if (EnterListener listener = Listener())
    {
        listener(ID());
    }
    FSMState::Enter(lastStateID);
}

void GameStateBase::SetEnterListener(EnterListener listener)
{
    Listener() = std::move(listener);
}

void GameStateBase::Exit()
{
    // Copied as in Enter, so a listener that calls SetExitListener does not destroy the function
    // it is running in.
    if (ExitListener listener = LeaveListener())
    {
        listener(ID());
    }
    FSMState::Exit();
}

void GameStateBase::SetExitListener(ExitListener listener)
{
    LeaveListener() = std::move(listener);
}

} // namespace CorvaGame
