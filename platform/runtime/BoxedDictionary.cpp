#include "platform/runtime/BoxedDictionary.h"

#include <stdexcept>

#include "platform/runtime/BoxedList.h"

namespace Platform::Runtime
{

std::shared_ptr<BoxedDictionary> BoxedDictionary::Create(const TypeInfo& type)
{
    return std::make_shared<BoxedDictionary>(type);
}

BoxedDictionary::BoxedDictionary(const TypeInfo& type) : m_Type(&type)
{
    if (!type.IsDictionary())
    {
        throw std::logic_error("not a dictionary type: " + type.FullName());
    }
}

void BoxedDictionary::Check(const Boxed& key, const Boxed& value) const
{
    if (key.IsNull())
    {
        throw std::invalid_argument("Value cannot be null. Parameter name: key");
    }
    if (!BoxedList::Accepts(KeyType(), key) || !BoxedList::Accepts(ValueType(), value))
    {
        throw BoxedCastError("an entry of " + m_Type->FullName() + " cannot be " + key.Type()->FullName() +
                             ", " + (value.IsNull() ? std::string("null") : value.Type()->FullName()));
    }
}

void BoxedDictionary::Add(Boxed key, Boxed value)
{
    Check(key, value);
    if (m_Index.count(key) != 0)
    {
        throw std::invalid_argument("An item with the same key has already been added.");
    }
    m_Index.emplace(key, m_Entries.size());
    m_Entries.emplace_back(std::move(key), std::move(value));
}

void BoxedDictionary::Set(Boxed key, Boxed value)
{
    Check(key, value);
    const auto found = m_Index.find(key);
    if (found != m_Index.end())
    {
        m_Entries[found->second].second = std::move(value);
        return;
    }
    m_Index.emplace(key, m_Entries.size());
    m_Entries.emplace_back(std::move(key), std::move(value));
}

const Boxed* BoxedDictionary::Find(const Boxed& key) const
{
    const auto found = m_Index.find(key);
    return found == m_Index.end() ? nullptr : &m_Entries[found->second].second;
}

void BoxedDictionary::Clear()
{
    m_Entries.clear();
    m_Index.clear();
}

void BoxedDictionary::Reserve(size_t count)
{
    m_Entries.reserve(count);
    m_Index.reserve(count);
}

} // namespace Platform::Runtime
