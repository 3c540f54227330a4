/*
 * Tallies the allocations a thread makes between Start and Stop, by number and by bytes asked for.
 * Each counted allocation passes through Note, which adds to thread-local totals only while that
 * thread's flag is on. What feeds Note is settled at compile time: a sanitizer malloc hook, which
 * sees plain malloc calls too, or the replaced operator new forms below.
 */
#include "tests/game/world/PathSearchAllocations.h"

#include <cstdlib>
#include <new>

// Under a sanitizer the allocator's own hook counts, so its checks of matching new and delete stay on for
// the whole program; elsewhere the plain operator new is replaced.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVA_PATH_ALLOCATION_HOOK 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace
{

thread_local bool t_Counting = false;
thread_local PathSearchAllocations::Counted t_Counted;

void Note(size_t size)
{
    if (t_Counting)
    {
        ++t_Counted.allocations;
        t_Counted.bytes += size;
    }
}

#ifdef CORVA_PATH_ALLOCATION_HOOK
void OnMalloc(const volatile void*, size_t size)
{
    Note(size);
}
// Frees are not counted; the installer takes the two hooks as a pair.
void OnFree(const volatile void*) {}
[[maybe_unused]] const bool kHooked = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
#endif

} // namespace

namespace PathSearchAllocations
{

void Start()
{
    // Clearing comes first, so a Start inside a running measurement drops what was counted so far.
    t_Counted = {};
    t_Counting = true;
}

Counted Stop()
{
    t_Counting = false;
    return t_Counted;
}

} // namespace PathSearchAllocations

#ifndef CORVA_PATH_ALLOCATION_HOOK
namespace
{

void* Allocate(size_t size)
{
    Note(size);
    // malloc(0) may return null, which would read as failure, so size 0 asks for 1 byte while Note
    // has recorded 0.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* AllocateNoThrow(size_t size) noexcept
{
    Note(size);
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}
// Each delete form here ends in std::free because the new forms above take their memory from
// std::malloc; the size argument is not needed.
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
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#endif
