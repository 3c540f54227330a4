#pragma once
// What the fight end needs of the skill manager, which is built on the fights: the in-fight cool-downs
// set back once the fight is over. The skill layer's registration fills it; without it the end changes
// no skill. Class-wide; tests reset it with FightSkillHooks::Current() = {}.

#include <functional>

namespace CorvaGame
{

struct FightSkillHooks
{
    // Every skill of the skill manager's in-fight table gets a round cool-down (bout_cd) of 0.
    std::function<void()> ResetInFightSkillCd;

    static FightSkillHooks& Current();
};

} // namespace CorvaGame
