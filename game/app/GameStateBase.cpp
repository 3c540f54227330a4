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

} // namespace CorvaGame
