#pragma once
// The "GUI" script face's button drag (GUI.bind binds the other control operations straight to the
// controls, nil-guarded, and their creators straight to the controls' creators).

#include <memory>

#include "framework/gui/controls/GUIButton.h"

namespace CorvaFramework
{

class GUIScriptAPIControls
{
public:
    using ButtonPtr = std::shared_ptr<GUIButton>;

    // A button's drag as scripts start it: with no pointer data. False for nil.
    static bool OnDrag(const ButtonPtr& obj, const Platform::Runtime::Boxed& key);

    GUIScriptAPIControls() = delete;
};

} // namespace CorvaFramework
