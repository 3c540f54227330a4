/*
 * Registers the kernel's module types with the factory, each under a string key, then the message
 * id types. The key is separate from the C++ class name, so renaming a class leaves it unchanged.
 */
#include "framework/app/KernelModules.h"

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageIdTypes.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/TimerModule.h"

namespace CorvaFramework
{

void RegisterKernelModules()
{
    FrameworkFactory::RegisterModule<TimerModule>("CorvaFramework.TimerModule");
    FrameworkFactory::RegisterModule<FrameTimerModule>("CorvaFramework.FrameTimerModule");
    FrameworkFactory::RegisterModule<MessageModule>("CorvaFramework.MessageModule");
    RegisterMessageIdTypes();
}

} // namespace CorvaFramework
