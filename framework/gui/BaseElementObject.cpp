/*
 * Takes each write through the veto hook, the store and the change hook in that order, and answers
 * reads by a lookup that keeps an absent key apart from one holding nil.
 */
#include "framework/gui/BaseElementObject.h"

#include "platform/runtime/Boxed.h"

#include <algorithm>
#include <functional>

namespace CorvaFramework
{

void BaseElementObject::SetMember(int32_t key, SValue value)
{
    // The hook gets the value by reference, so whatever it leaves there is what is compared,
    // stored and announced below.
    if (!OnSetMember(key, value))
    {
        return;
    }
    SValue* stored = m_Members.Find(key);
    // Nil written to an absent key is stored, not skipped: after one such write HasMember is true,
    // and a second nil write erases the key again.
    if (stored == nullptr)
    {
        m_Members.Add(key, value);
    }
    else if (value == SValue::Nil)
    {
        m_Members.Erase(key);
    }
    else if (value == *stored)
    {
        return;
    }
    else
    {
        *stored = value;
    }
    // The hook receives this call's own copy, not a reference into the bag, so it stays valid if
    // the hook writes members itself.
    OnChangedMember(key, value);
}

const SValue& BaseElementObject::GetMember(int32_t key) const
{
    const SValue* found = m_Members.Find(key);
    return found == nullptr ? SValue::Default : *found;
}

std::optional<std::string> BaseElementObject::GetMemberString(int32_t key) const
{
    const SValue* found = m_Members.Find(key);
    // Only an absent member reads as null; a present one, nil included, reads as its text form.
    if (found == nullptr)
    {
        return std::nullopt;
    }
    return found->ToString();
}

int32_t BaseElementObject::GetMemberEnum(int32_t key) const
{
    const SValue* found = m_Members.Find(key);
    return found == nullptr ? 0 : SValueHelp::ToEnum(*found);
}

std::vector<int32_t> BaseElementObject::MemberKeysDescending(int32_t first, int32_t last) const
{
    std::vector<int32_t> keys;
    m_Members.ForEachKey(
        [&](int32_t key)
        {
            if (key >= first && key <= last)
            {
                keys.push_back(key);
            }
        });
    // The keys are a separate, sorted list, so a caller may change members while walking it.
    std::sort(keys.begin(), keys.end(), std::greater<>());
    return keys;
}

void BaseElementObject::ClearMembersWithoutHooks()
{
    m_Members.Clear();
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
