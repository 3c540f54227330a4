/*
 * Turns launcher steps, state changes and the connection notice into stage ends. Each feed calls
 * Reach, which stamps the stage and every open stage before it with one clock reading. The ends in
 * m_Ends therefore fill from the front without gaps, and Duration and Total need just a
 * subtraction.
 */
#include "game/app/StartupTimeline.h"

#include <cstdio>
#include <utility>

#include "game/app/LauncherProgress.h"

namespace CorvaGame
{

namespace
{
constexpr std::array<const char*, StartupTimeline::StageCount> kNames{"launcher", "update check", "tables",
                                                                      "connect",  "login",        "enter"};
} // namespace

// m_Clock is declared before m_Start and so is built first; with the members swapped, the call
// would use a clock not yet built.
StartupTimeline::StartupTimeline(Clock clock) : m_Clock(std::move(clock)), m_Start(m_Clock()) {}

void StartupTimeline::Reach(Stage end)
{
    const std::size_t index = static_cast<std::size_t>(end);
    // With Connect ended, a late Reach(Stage::Tables) finds that end and changes nothing.
    for (std::size_t later = index; later < StageCount; ++later)
    {
        if (m_Ends[later])
        {
            return;
        }
    }
    const auto now = m_Clock();
    // If Connect was the last end, entering the game stamps Login and Enter alike: Login gets the
    // whole time and Enter lasts 0.
    for (std::size_t stage = 0; stage <= index; ++stage)
    {
        if (!m_Ends[stage])
        {
            m_Ends[stage] = now;
        }
    }
}

void StartupTimeline::OnLauncherStep(const std::string& step)
{
    if (step == LauncherProgress::ClientStart)
    {
        Reach(Stage::Launcher);
    }
}

void StartupTimeline::OnGameStateEntered(GlobalAction state)
{
    switch (state)
    {
    case GlobalAction::LoadConfig:
        Reach(Stage::UpdateCheck);
        break;
    // The configuration loading hands over to a login state once every table is read.
    case GlobalAction::Login:
    case GlobalAction::QuickLogin:
    case GlobalAction::SdkLogin:
        Reach(Stage::Tables);
        break;
    // Whichever of these three states is entered first ends the login; the later ones find it
    // ended.
    case GlobalAction::GetRoleList:
    case GlobalAction::SelectRole:
    case GlobalAction::CreateRole:
        Reach(Stage::Login);
        break;
    case GlobalAction::InGame:
        Reach(Stage::Enter);
        break;
    default:
        break;
    }
}

void StartupTimeline::OnConnected(const CorvaFramework::BaseMessage& /*msg*/)
{
    // A connection before the update check has ended is not the game server's (none is made there).
    if (m_Ends[static_cast<std::size_t>(Stage::UpdateCheck)])
    {
        Reach(Stage::Connect);
    }
}

std::chrono::milliseconds StartupTimeline::Duration(Stage stage) const
{
    const std::size_t index = static_cast<std::size_t>(stage);
    if (!m_Ends[index])
    {
        return std::chrono::milliseconds(0);
    }
    // Reach leaves no gaps, so the stage before has an end too and needs no check.
    const auto begin = index == 0 ? m_Start : *m_Ends[index - 1];
    // Cut to whole milliseconds, so the stages can add up to less than Total: twice 1.6 ms gives 1
    // + 1, but 3 in total.
    return std::chrono::duration_cast<std::chrono::milliseconds>(*m_Ends[index] - begin);
}

std::chrono::milliseconds StartupTimeline::Total() const
{
    if (!Complete())
    {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(*m_Ends.back() - m_Start);
}

std::string StartupTimeline::Summary() const
{
    const auto seconds = [](std::chrono::milliseconds length)
    {
        char text[32];
        // 9120 ms splits into 9 and 120, "9.120 s"; the zero padding makes 80 ms "0.080 s".
        std::snprintf(text, sizeof text, "%lld.%03lld s", static_cast<long long>(length.count() / 1000),
                      static_cast<long long>(length.count() % 1000));
        return std::string(text);
    };
    std::string line = "start to in-game:";
    for (std::size_t stage = 0; stage < StageCount; ++stage)
    {
        line += std::string(stage == 0 ? " " : ", ") + kNames[stage] + " " +
                seconds(Duration(static_cast<Stage>(stage)));
    }
    return line + ", total " + seconds(Total());
}

} // namespace CorvaGame
