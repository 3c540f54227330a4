#include "tests/game/world/PathSearchAllocations.h"

#include <cstdlib>
#include <new>

namespace
{

thread_local bool t_Counting = false;
thread_local PathSearchAllocations::Counted t_Counted;

void* Allocate(size_t size)
{
    if (t_Counting)
    {
        ++t_Counted.allocations;
        t_Counted.bytes += size;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

namespace PathSearchAllocations
{

void Start()
{
    t_Counted = {};
    t_Counting = true;
}

Counted Stop()
{
    t_Counting = false;
    return t_Counted;
}

} // namespace PathSearchAllocations

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
