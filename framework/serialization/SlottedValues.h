#pragma once

#include "framework/serialization/SValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace CorvaFramework
{

// Values keyed by member id for an object written many times a frame: the ids in [First, First + Count),
// which every such object carries, sit in a slot each with a presence bit; any other id lives in a map.
// A present member may hold nil.
template <int32_t First, int32_t Count> class SlottedValues
{
    static_assert(Count >= 0 && Count <= 32, "the slots' presence is one bit each of a 32-bit mask");

public:
    const SValue* Find(int32_t key) const
    {
        if (IsSlot(key))
        {
            return (m_Present & Bit(key)) != 0 ? &m_Slots[Index(key)] : nullptr;
        }
        const auto found = m_Others.find(key);
        return found != m_Others.end() ? &found->second : nullptr;
    }
    SValue* Find(int32_t key) { return const_cast<SValue*>(std::as_const(*this).Find(key)); }
    // Asks for what Find of a slotted key reads, ahead of it.
    void Prefetch(int32_t key) const
    {
        __builtin_prefetch(&m_Present);
        if (IsSlot(key))
        {
            __builtin_prefetch(&m_Slots[Index(key)]);
        }
    }

    // For a key that is absent.
    SValue& Add(int32_t key, SValue value)
    {
        if (IsSlot(key))
        {
            m_Present |= Bit(key);
            return m_Slots[Index(key)] = std::move(value);
        }
        return m_Others.emplace(key, std::move(value)).first->second;
    }

    void Erase(int32_t key)
    {
        if (IsSlot(key))
        {
            m_Present &= ~Bit(key);
            m_Slots[Index(key)] = SValue();
            return;
        }
        m_Others.erase(key);
    }

    void Clear()
    {
        m_Slots.fill(SValue());
        m_Present = 0;
        m_Others.clear();
    }

    // Every present key, the slots' first in ascending order, then the map's in no order.
    template <class Visit> void ForEachKey(Visit&& visit) const
    {
        for (int32_t key = First; key < First + Count; ++key)
        {
            if ((m_Present & Bit(key)) != 0)
            {
                visit(key);
            }
        }
        for (const auto& entry : m_Others)
        {
            visit(entry.first);
        }
    }

private:
    static bool IsSlot(int32_t key) { return key >= First && key < First + Count; }
    static uint32_t Bit(int32_t key) { return 1u << (key - First); }
    static std::size_t Index(int32_t key) { return static_cast<std::size_t>(key - First); }

    // The mask first: a lookup reads it, then one slot, and the slots run to over a kilobyte.
    uint32_t m_Present = 0;
    std::array<SValue, static_cast<std::size_t>(Count)> m_Slots;
    std::unordered_map<int32_t, SValue> m_Others;
};

} // namespace CorvaFramework
