/*
 * Copies a server item record into a pooled client record and clears such records for reuse.
 * Create and Reset each write every field. A new field belongs in both, since one left out of both
 * would keep a former item's value in a reused record.
 */
#include "game/item/m_ITEM_INFO.h"

#include "game/item/ItemExtensionData.h"
#include "game/item/ItemPools.h"

#include <algorithm>

namespace CorvaGame
{

// Consumable and material blocks must fit the inline room; a larger one stops the build here.
static_assert(m_ITEM_INFO::InlineExtBytes >= Consumable::ByteSize &&
              m_ITEM_INFO::InlineExtBytes >= ItemMaterial::ByteSize);

CorvaFramework::ObjectPool<m_ITEM_INFO>& m_ITEM_INFO::Pool()
{
    return ItemPools::State().itemInfo;
}

std::shared_ptr<m_ITEM_INFO> m_ITEM_INFO::Create(const NetworkProtocol::ITEM_INFO& info)
{
    std::shared_ptr<m_ITEM_INFO> copy = Create();
    copy->guid = info.guid;
    copy->id = info.id;
    copy->name = info.name;
    copy->role = info.role;
    copy->site = info.site;
    copy->level = info.level;
    copy->battle_site = info.battle_site;
    copy->amount = info.amount;
    copy->is_bound = info.is_bound;
    copy->life = info.life;
    copy->container = info.container;
    // An ext_len of 12 with 8 bytes received copies 8 and stores 8, so the copy's ext_len matches
    // the bytes it holds.
    const size_t length = std::min<size_t>(info.ext_len, info.ext_data.size());
    copy->ext_data.assign(std::span<const uint8_t>(info.ext_data.data(), length));
    copy->ext_len = static_cast<uint16_t>(length);
    return copy;
}

void m_ITEM_INFO::Reset(m_ITEM_INFO& info)
{
    info.guid = 0;
    info.id = 0;
    info.name.clear();
    info.role = 0;
    info.site = 0;
    info.level = 0;
    info.battle_site = 0;
    info.amount = 0;
    info.is_bound = 0;
    info.life = 0;
    info.container = 0;
    info.ext_len = 0;
    info.ext_data.clear();
}

void m_ITEM_INFO::Reset(const std::shared_ptr<m_ITEM_INFO>& info)
{
    if (info)
    {
        Reset(*info);
    }
}

} // namespace CorvaGame
