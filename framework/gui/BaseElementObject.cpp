#include "framework/gui/BaseElementObject.h"

#include "platform/runtime/Boxed.h"

#include <algorithm>
#include <functional>

namespace CorvaFramework
{

void BaseElementObject::SetMember(int32_t key, SValue value)
{
    if (!OnSetMember(key, value))
    {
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
    const auto found = m_Values.find(key);
    return found == m_Values.end() ? SValue::Default : found->second;
}

std::optional<std::string> BaseElementObject::GetMemberString(int32_t key) const
{
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
    {
        return std::nullopt;
    }
    return found->second.ToString();
}

int32_t BaseElementObject::GetMemberEnum(int32_t key) const
{
    const auto found = m_Values.find(key);
    return found == m_Values.end() ? 0 : SValueHelp::ToEnum(found->second);
}

std::vector<int32_t> BaseElementObject::MemberKeysDescending(int32_t first, int32_t last) const
{
    std::vector<int32_t> keys;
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
