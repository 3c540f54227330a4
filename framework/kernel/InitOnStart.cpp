/*
 * Gives the scroll list its item count before any refill, so the cells are rebuilt against the new
 * count.
 */
#include "framework/kernel/InitOnStart.h"

#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

void InitOnStart::Init(bool refresh)
{
    auto* list = GetComponent<ILoopScrollList>();
    if (list == nullptr)
    {
        return;
    }
    list->SetTotalCount(totalCount);
    if (refresh)
    {
        list->RefillCells(0);
    }
}

} // namespace CorvaFramework
