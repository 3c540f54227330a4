#pragma once
// What the network flows and the game server's answers ask of the current game state. The login and
// role-choosing states implement these; a state without them is asked nothing.

#include <cstdint>

namespace CorvaGame
{

// A login state that can send its own login request again (the account, quick, mobile and channel
// logins).
class ILoginAgainState
{
public:
    virtual ~ILoginAgainState() = default;
    virtual void LoginAgain() = 0;
};

// A role-choosing state told that the game server let the role in (quick login, role selection,
// channel login): it saves the choice and raises its own success message.
class IEnterGameSuccessState
{
public:
    virtual ~IEnterGameSuccessState() = default;
    virtual void OnEnterGameSuccess(uint64_t roleguid) = 0;
};

} // namespace CorvaGame
