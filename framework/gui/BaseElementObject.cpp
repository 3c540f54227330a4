#include "framework/gui/BaseElementObject.h"

#include "platform/runtime/Boxed.h"

#include <algorithm>
#include <functional>

namespace CorvaFramework
{

static_assert(static_cast<int32_t>(eUIMember::go_1) - static_cast<int32_t>(eUIMember::key) <= 32,
              "the slots' presence is one bit each of a 32-bit mask");

const SValue* BaseElementObject::FindMember(int32_t key) const
{
    if (IsSlot(key))
    {
        return (m_SlotsPresent & SlotBit(key)) != 0 ? &m_Slots[static_cast<size_t>(key - FirstSlot)]
                                                    : nullptr;
    }
    const auto found = m_Values.find(key);
    return found != m_Values.end() ? &found->second : nullptr;
}

void BaseElementObject::SetMember(int32_t key, SValue value)
{
    if (!OnSetMember(key, value))
    {
        return;
    }
    if (IsSlot(key))
    {
        SValue& slot = m_Slots[static_cast<size_t>(key - FirstSlot)];
        if ((m_SlotsPresent & SlotBit(key)) == 0)
        {
            slot = value;
            m_SlotsPresent |= SlotBit(key);
        }
        else if (value == SValue::Nil)
        {
            m_SlotsPresent &= ~SlotBit(key);
            slot = SValue();
        }
        else if (value == slot)
        {
            return;
        }
        else
        {
            slot = value;
        }
        OnChangedMember(key, value);
        return;
    }
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
    {
        m_Values.emplace(key, value);
    }
    else if (value == SValue::Nil)
    {
        m_Values.erase(found);
    }
    else if (value == found->second)
    {
        return;
    }
    else
    {
        found->second = value;
    }
    OnChangedMember(key, value);
}

const SValue& BaseElementObject::GetMember(int32_t key) const
{
    const SValue* found = FindMember(key);
    return found == nullptr ? SValue::Default : *found;
}

std::optional<std::string> BaseElementObject::GetMemberString(int32_t key) const
{
    const SValue* found = FindMember(key);
    if (found == nullptr)
    {
        return std::nullopt;
    }
    return found->ToString();
}

int32_t BaseElementObject::GetMemberEnum(int32_t key) const
{
    const SValue* found = FindMember(key);
    return found == nullptr ? 0 : SValueHelp::ToEnum(*found);
}

std::vector<int32_t> BaseElementObject::MemberKeysDescending(int32_t first, int32_t last) const
{
    std::vector<int32_t> keys;
    for (int32_t key = FirstSlot; key < FirstSlot + SlotCount; ++key)
    {
        if ((m_SlotsPresent & SlotBit(key)) != 0 && key >= first && key <= last)
        {
            keys.push_back(key);
        }
    }
    for (const auto& entry : m_Values)
    {
        if (entry.first >= first && entry.first <= last)
        {
            keys.push_back(entry.first);
        }
    }
    std::sort(keys.begin(), keys.end(), std::greater<>());
    return keys;
}

void BaseElementObject::ClearMembersWithoutHooks()
{
    m_Slots.fill(SValue());
    m_SlotsPresent = 0;
    m_Values.clear();
}

bool BaseElementObject::OnSetMember(int32_t /*key*/, SValue& /*value*/)
{
    return true;
}

void BaseElementObject::OnChangedMember(int32_t /*key*/, const SValue& /*value*/) {}

void BaseElementObject::ThrowNotAnObject(int32_t key, const SValue& value)
{
    throw Platform::Runtime::BoxedCastError("member " + std::to_string(key) + " holds a " +
                                            ToString(value.type) + ", not an object");
}

} // namespace CorvaFramework
