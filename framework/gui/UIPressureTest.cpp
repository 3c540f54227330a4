#include "framework/gui/UIPressureTest.h"

#include "platform/engine/ImmediateGUI.h"

namespace CorvaFramework
{

void UIPressureTest::OnGUI()
{
    using Platform::Engine::GUI;
    using Platform::Engine::Rect;
    // Pressing either has no effect.
    (void)GUI::Button(Rect(0, 0, 300, 150), "Add");
    (void)GUI::Button(Rect(400, 0, 300, 150), "Remove");
}

} // namespace CorvaFramework
