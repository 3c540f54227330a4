/*
 * Forwards the wedding's calls to function slots that other code fills, with a logged fallback for
 * an empty slot. The slots live in the one shared instance that Current() returns by mutable
 * reference.
 */
#include "game/marriage/MarriageHooks.h"

#include "framework/log/CDebug.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

MarriageHooks& MarriageHooks::Current()
{
    static MarriageHooks hooks;
    return hooks;
}

void MarriageHooks::PlayMovie(const std::string& name) const
{
    // Calling an empty std::function throws std::bad_function_call, so the slot is tested first.
    if (!LoadMovieScript)
    {
        CDebug::Log("MarryDataManager: no movie manager to play {0}", name);
        return;
    }
    LoadMovieScript(name);
}

void MarriageHooks::StoryMode(bool on) const
{
    if (!SetStoryMode)
    {
        CDebug::Log("MarryDataManager: no movie manager for the story mode");
        return;
    }
    SetStoryMode(on);
}

int32_t MarriageHooks::RoleCount() const
{
    if (!TeamRoleCount)
    {
        CDebug::Log("MarryDataManager: no team manager to count the team");
        // QuestionFor needs a count of exactly 2, so 0 means no marriage question.
        return 0;
    }
    return TeamRoleCount();
}

std::vector<MarriageTeamMember> MarriageHooks::Members() const
{
    if (!TeamMembers)
    {
        CDebug::Log("MarryDataManager: no team manager to list the team");
        return {};
    }
    return TeamMembers();
}

} // namespace CorvaGame
