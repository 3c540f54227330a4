#pragma once

namespace CorvaFramework
{

// Registers the kernel's own modules with the factory under their full names ("CorvaFramework.TimerModule",
// "CorvaFramework.FrameTimerModule", "CorvaFramework.MessageModule"). Called once at start-up, before
// Framework::OnInitialization. Registers the bus's id enumerations FM and UM in the type registry too.
void RegisterKernelModules();

} // namespace CorvaFramework
