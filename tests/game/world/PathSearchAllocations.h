#pragma once
// Counts the calling thread's allocations between Start and Stop (the program's operator new is replaced
// for this; other threads and other times pass straight through).

#include <cstddef>

namespace PathSearchAllocations
{

struct Counted
{
    size_t allocations = 0;
    size_t bytes = 0;
};

void Start();
Counted Stop();

} // namespace PathSearchAllocations
