#include "game/item/ItemPools.h"

#include "game/item/Bag.h"
#include "game/item/ItemData.h"
#include "game/item/ItemExtensionData.h"
#include "game/item/m_ITEM_INFO.h"

#include <memory>

namespace CorvaGame
{

// Leaving the game hands back a full bag together with as many records waiting for its slots (as a
// replace that names taken slots leaves them); the next entry's bag and its replace reuse all of them.
static_assert(ItemPools::MaxIdle >= 2 * BagCapacity{}.MAX_BAG_SLOT);

namespace
{

std::unique_ptr<ItemPools>& Slot()
{
    static std::unique_ptr<ItemPools> state;
    return state;
}

} // namespace

ItemPools::ItemPools()
    : itemData(ItemData::ResettingPool<&ItemData::Release>(MaxIdle)),
      itemInfo(m_ITEM_INFO::ResettingPool(MaxIdle))
{
}

ItemPools& ItemPools::Make()
{
    ResetState();
    return *s_Current;
}

void ItemPools::ResetState()
{
    // The old pools go first: dropping their idle records returns nothing to the new ones.
    s_Current = nullptr;
    Slot() = std::make_unique<ItemPools>();
    s_Current = Slot().get();
}

} // namespace CorvaGame
