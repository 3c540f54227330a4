#pragma once
// The GUI script table's rule for a nil control: a setter or action does nothing, a getter answers the
// given default.

#include <utility>

namespace CorvaFramework::GUIScriptNilGuard
{

// The setter's write, skipped for a null control.
template <class P, class Write> void Write_(const P& obj, Write&& write)
{
    if (obj)
    {
        std::forward<Write>(write)(*obj);
    }
}

// The getter's answer for a null control.
template <class P, class R, class Read> R Read_(const P& obj, R fallback, Read&& read)
{
    return obj ? static_cast<R>(std::forward<Read>(read)(*obj)) : fallback;
}

} // namespace CorvaFramework::GUIScriptNilGuard
