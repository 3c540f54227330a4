#pragma once
// Sits on a recycling scroll list and gives it its item count.

#include "platform/engine/Behaviour.h"

namespace CorvaFramework
{

// What InitOnStart needs of the GUI's recycling scroll list (LoopScrollRect), which implements it.
class ILoopScrollList
{
public:
    virtual ~ILoopScrollList() = default;
    virtual void SetTotalCount(int count) = 0;
    // Rebuilds the visible cells from that item offset.
    virtual void RefillCells(int offset) = 0;
};

class InitOnStart : public Platform::Engine::Behaviour
{
public:
    // Gives the scroll list on the same object this count; with `refresh` it refills from offset 0.
    // Nothing without a scroll list.
    void Init(bool refresh);

    int totalCount = -1;
};

} // namespace CorvaFramework
