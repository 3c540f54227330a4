#pragma once
// What the marriage and disciple managers need of the story movie manager and the team manager, neither
// of which they include. Each slot left empty has a neutral default that logs one line and does
// nothing (no story mode, no movie, no team). Class-wide; tests reset it with MarriageHooks::Current() = {}.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CorvaGame
{

// One member of the own team, as the team manager lists it.
struct MarriageTeamMember
{
    uint64_t guid = 0;
    std::string name;
};

struct MarriageHooks
{
    // MovieManager.LoadMovieScript: loads the named movie script and runs its "main".
    std::function<void(const std::string& name)> LoadMovieScript;
    // MovieManager.IsStoryMode.
    std::function<void(bool on)> SetStoryMode;
    // TeamDataManager.GetTeamRoleCount and GetTeamMember, in its order.
    std::function<int32_t()> TeamRoleCount;
    std::function<std::vector<MarriageTeamMember>()> TeamMembers;

    void PlayMovie(const std::string& name) const;
    void StoryMode(bool on) const;
    int32_t RoleCount() const;
    std::vector<MarriageTeamMember> Members() const;

    static MarriageHooks& Current();
};

} // namespace CorvaGame
