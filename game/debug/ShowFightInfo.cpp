/*
 * Prepares two text styles in Start and draws with them in OnGUI, taking positions from the
 * current screen size so that a resize moves the labels at the next draw.
 */
#include "game/debug/ShowFightInfo.h"

#include "framework/kernel/DebugMode.h"
#include "platform/engine/Screen.h"

namespace CorvaGame
{

using Platform::Engine::GUI;
using Platform::Engine::Rect;
using Platform::Engine::Screen;
using Platform::Engine::TextAnchor;

void ShowFightInfo::Start()
{
    m_TextStyleTurnCount.fontSize = 24;
    m_TextStyleTurnCount.alignment = TextAnchor::MiddleCenter;
    m_TextStyleTurnCount.textColor = {1.0f, 1.0f, 1.0f, 1.0f};
    m_TextStyleCountdown.fontSize = 30;
    m_TextStyleCountdown.alignment = TextAnchor::MiddleCenter;
    m_TextStyleCountdown.textColor = {0.9f, 0.01f, 0.01f, 0.9f};
}

void ShowFightInfo::OnGUI()
{
    if (!CorvaFramework::DebugMode::IsOn())
    {
        return;
    }
    // On a 1920 by 1080 screen x is 960, the turn label's top is at 54 and the count-down's at
    // 108.
    const auto x = static_cast<float>(Screen::Width() / 2);
    GUI::Label(Rect(x, static_cast<float>(Screen::Height()) * 0.05f, 20.0f, 20.0f),
               "第" + std::to_string(TurnCount) + "回合", m_TextStyleTurnCount);
    if (IsShowCountDown)
    {
        GUI::Label(Rect(x, static_cast<float>(Screen::Height()) * 0.1f, 20.0f, 20.0f), CountDown,
                   m_TextStyleCountdown);
    }
}

} // namespace CorvaGame
