/*
 * Runs the recording base's entry first, then the archive-saving hook when one is filled in.
 */
#include "game/app/ExitClientState.h"

#include "game/app/UserArchiveHooks.h"

namespace CorvaGame
{

void ExitClientState::OnEnter(GlobalAction lastStateID)
{
    RecordingGameState::OnEnter(lastStateID);
    if (const auto& save = UserArchiveHooks::Current().SaveArchives)
    {
        save();
    }
}

} // namespace CorvaGame
