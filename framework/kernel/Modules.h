#pragma once
// Typed access to the framework modules. A registry accessor answers a module only while the kernel
// stands and the module is registered and created, and none otherwise, so callers test the answer,
// never the kernel first. Each accessor is defined beside its module's class.

#include "framework/kernel/Framework.h"
#include "framework/kernel/ModulesKernel.h"

namespace CorvaFramework
{

class TimerModule;
class FrameTimerModule;
class MessageModule;
class BundleModule;
class ResourceModule;
class LuaModule;
class AudioModule;
class GUIModule;
class NetModule;
class AnimationModule;
class ParticleModule;
class InputModule;
class RecordModule;
class SimpleTimerModule;
class UpdateModule;
class LoadingModule;

class Modules
{
public:
    static TimerModule* Timer();
    static FrameTimerModule* FrameTimer();
    static MessageModule* Message();
    static BundleModule* Bundle();
    static ResourceModule* Resource();
    static LuaModule* Script();
    static AudioModule* Audio();
    static GUIModule* GUI();
    static NetModule* Net();
    static AnimationModule* Animation();
    static ParticleModule* Particle();
    static InputModule* Input();
    static RecordModule* Record();
    // Not through the registry; available before the framework.
    static SimpleTimerModule* SimpleTimer();
    static UpdateModule* Update();
    static LoadingModule* Loading();

    // The registered module of that type when it exists and is created, else none.
    template <class T> static T* CallCondition(ModuleType type)
    {
        ModulesKernel* kernel = Kernels::Modules();
        if (kernel == nullptr)
        {
            return nullptr;
        }
        T* module = kernel->Module<T>(type);
        return module != nullptr && module->IsCreated() ? module : nullptr;
    }
};

} // namespace CorvaFramework
