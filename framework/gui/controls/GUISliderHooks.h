#pragma once
// What the slider control asks of the game without reaching into it: the game library installs the
// query at start-up; without it the game is taken to be in no particular state.

#include <functional>
#include <string>

namespace CorvaFramework
{

struct GUISliderHooks
{
    // Whether the game state machine is in its server selection state.
    std::function<bool()> IsInSelectServer;

    // Class-wide, reset between tests.
    static GUISliderHooks& Current();
};

// The fill and background sprite names a new slider stores: the server selection screen shows two of
// the login art's names in their server-list forms.
void SelectServerSliderSprites(std::string& fill, std::string& bg);

} // namespace CorvaFramework
