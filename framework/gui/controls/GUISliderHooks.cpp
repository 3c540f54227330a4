/*
 * Swaps two sprite names for their server selection forms while the installed query answers true;
 * with no query, or a false answer, both names stay as given.
 */
#include "framework/gui/controls/GUISliderHooks.h"

#include "framework/base/ClassStatic.h"

namespace CorvaFramework
{

GUISliderHooks& GUISliderHooks::Current()
{
    return ClassStatic<GUISliderHooks>();
}

void SelectServerSliderSprites(std::string& fill, std::string& bg)
{
    const auto& query = GUISliderHooks::Current().IsInSelectServer;
    if (!query || !query())
    {
        return;
    }
    // Each name is tested separately, so one can change without the other.
    if (fill == "1800608130")
    {
        fill = "1800408160";
    }
    if (bg == "1800608140")
    {
        bg = "1800200011";
    }
}

} // namespace CorvaFramework
