#include "platform/engine/GC.h"

#include "platform/engine/detail/RenderingSystem.h"

namespace Platform::Engine
{

void GC::Collect()
{
    ++detail::Rendering().fullCollections;
}

int GC::CollectionCount()
{
    return detail::Rendering().fullCollections;
}

} // namespace Platform::Engine
