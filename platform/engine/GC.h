#pragma once

namespace Platform::Engine
{

// The runtime's garbage collector, as the client asks for it beside Application::UnloadUnusedAssets:
// nothing is collected (memory is owned), but each full collection asked for is counted, per engine.
class GC
{
public:
    static void Collect();
    // Full collections asked for since the engine started.
    static int CollectionCount();

    GC() = delete;
};

} // namespace Platform::Engine
