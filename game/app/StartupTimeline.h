#pragma once
// The client's start to in-game time, split by stage, for the client to print once it is in the game:
//   launcher      the start-up to the client's start (splash, set-up, validation, framework, client)
//   update check  the server list, the choice and the update pass, to the configuration loading
//   tables        the configuration loading (every game table), to the login state
//   connect       the connection to the game server
//   login         the login, to the role list (or straight into the game)
//   enter         the role choice and the enter request, to the in-game state
// The stages end in this order; one that the road skips (a quick login goes from the connection straight
// into the game) lasts 0. Only the first time each end is reached counts. Main thread.

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "framework/message/BaseMessage.h"
#include "game/app/GameStates.h"

namespace CorvaGame
{

class StartupTimeline
{
public:
    enum class Stage : std::size_t
    {
        Launcher,
        UpdateCheck,
        Tables,
        Connect,
        Login,
        Enter,
    };
    static constexpr std::size_t StageCount = 6;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The start is the clock's reading now.
    explicit StartupTimeline(Clock clock);

    // The end of a stage; stages before it that have not ended end here too. Ignored once the stage or a
    // later one has ended.
    void Reach(Stage end);
    // Feeds from the launcher's steps, the game states entered and the bus's connection notice.
    void OnLauncherStep(const std::string& step);
    void OnGameStateEntered(GlobalAction state);
    void OnConnected(const CorvaFramework::BaseMessage& msg);

    bool Complete() const { return m_Ends.back().has_value(); }
    // The stage's length; 0 until it has ended.
    std::chrono::milliseconds Duration(Stage stage) const;
    std::chrono::milliseconds Total() const;
    // "start to in-game: launcher 9.120 s, update check 0.410 s, tables 2.900 s, connect 0.120 s, login 0.080 s,
    // enter 0.050 s, total 12.680 s"
    std::string Summary() const;

private:
    Clock m_Clock;
    std::chrono::steady_clock::time_point m_Start;
    std::array<std::optional<std::chrono::steady_clock::time_point>, StageCount> m_Ends;
};

} // namespace CorvaGame
