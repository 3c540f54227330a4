#pragma once

namespace CorvaFramework
{

// Joins the kernel's services to each other where one reads another through a hook: the splash
// guard on the simple timer, the profiler's loading test on the loading module, the bus budget on the
// profiler, paced values on the timer module, the net module's notices on the bus. Called once at start-up; idempotent.
void ConnectKernelServices();

} // namespace CorvaFramework
