/*
 * Maps each layer to its name as text; the returned views point at string literals and so stay
 * valid for the whole run.
 */
#include "framework/gui/eCanvasGroup.h"

namespace CorvaFramework
{

std::string_view CanvasGroupDefine::Name(eCanvasGroup group) noexcept
{
    switch (group)
    {
    case eCanvasGroup::Lowest: return "Lowest";
    case eCanvasGroup::FrontOfTheScene: return "FrontOfTheScene";
    case eCanvasGroup::FrontOfTheScene_Extend: return "FrontOfTheScene_Extend";
    case eCanvasGroup::Main: return "Main";
    case eCanvasGroup::Main_Extend: return "Main_Extend";
    case eCanvasGroup::Normal: return "Normal";
    case eCanvasGroup::Normal_Extend: return "Normal_Extend";
    case eCanvasGroup::Movie: return "Movie";
    case eCanvasGroup::Top: return "Top";
    case eCanvasGroup::Tooltip: return "Tooltip";
    case eCanvasGroup::Cursor: return "Cursor";
    case eCanvasGroup::TopMost: return "TopMost";
    case eCanvasGroup::Max: return "Max";
    }
    // Reached by a value outside the enumerators, such as 8 cast to eCanvasGroup. A new layer
    // needs its own case above.
    return "";
}

} // namespace CorvaFramework
