#pragma once
// The client's own copy of one server item record: the wire record's fields in wire order, pooled, and
// never sharing the received message's buffer.

#include "framework/utility/PooledRecord.h"
#include "game/item/InlineList.h"
#include "protocol/messages/gs_items.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CorvaGame
{

class m_ITEM_INFO : public CorvaFramework::PooledRecord<m_ITEM_INFO>
{
public:
    uint64_t guid = 0; // 0 never names an item
    uint16_t id = 0;   // item template id
    std::string name;
    uint64_t role = 0; // the role that wears it
    uint16_t site = 0; // slot inside its container
    uint32_t level = 0;
    int16_t battle_site = 0;
    uint16_t amount = 0;
    uint8_t is_bound = 0;
    uint32_t life = 0;
    uint16_t container = 0; // container_type
    uint16_t ext_len = 0;   // bytes in ext_data
    // Room for the 8-byte blocks of consumables and materials, most of a full bag; longer blocks take a
    // heap block as before, since room for them would grow every record past what that block costs.
    static constexpr size_t InlineExtBytes = 8;
    InlineList<uint8_t, InlineExtBytes> ext_data;

    static CorvaFramework::ObjectPool<m_ITEM_INFO>& Pool();
    static CorvaFramework::ObjectPool<m_ITEM_INFO>& m_ItemDataPools() { return Pool(); }

    // A pooled copy of `info`. Its extension bytes are the first ext_len bytes of info.ext_data, or all of
    // them when fewer arrived; ext_len then says how many were copied.
    static std::shared_ptr<m_ITEM_INFO> Create(const NetworkProtocol::ITEM_INFO& info);
    // A pooled record as it is.
    using PooledRecord::Create;
    // Back to the pool, which resets the record. The record's own member, so scripts call it on an item.
    void Clean() { PooledRecord::Clean(); }
    // Every number 0, the empty name, no extension bytes.
    static void Reset(m_ITEM_INFO& info);
    static void Reset(const std::shared_ptr<m_ITEM_INFO>& info);
};

} // namespace CorvaGame
