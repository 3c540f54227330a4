#pragma once
// A debug behaviour for load trials of the GUI: it draws two immediate-mode buttons, "Add" and
// "Remove", that do nothing yet. Nothing in the client creates it. Main thread.

#include "framework/base/SingletonBehaviour.h"

namespace CorvaFramework
{

class UIPressureTest : public SingletonBehaviour<UIPressureTest>
{
protected:
    void OnGUI() override;
};

} // namespace CorvaFramework
