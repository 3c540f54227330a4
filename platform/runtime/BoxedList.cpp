#include "platform/runtime/BoxedList.h"

#include <stdexcept>

namespace Platform::Runtime
{

std::shared_ptr<BoxedList> BoxedList::Create(const TypeInfo& type, size_t count)
{
    if (!type.IsArray() && !type.IsList())
    {
        throw std::logic_error("not an array or list type: " + type.FullName());
    }
    std::vector<Boxed> items;
    if (type.IsArray())
    {
        items.assign(count, type.ElementType()->CreateDefault());
    }
    return std::make_shared<BoxedList>(type, std::move(items));
}

BoxedList::BoxedList(const TypeInfo& type, std::vector<Boxed> items)
    : m_Type(&type), m_Items(std::move(items))
{
    if (!type.IsArray() && !type.IsList())
    {
        throw std::logic_error("not an array or list type: " + type.FullName());
    }
    if (type.IsArray() && type.ElementType()->Kind() == TypeKind::Byte)
    {
        throw std::logic_error("byte arrays are boxed as byte blocks");
    }
    for (const Boxed& item : m_Items)
    {
        Check(item);
    }
}

bool BoxedList::Accepts(const TypeInfo& element, const Boxed& value)
{
    if (element.Kind() == TypeKind::Object)
    {
        return true;
    }
    if (value.IsNull())
    {
        return !element.IsValueType() || element.IsNullable();
    }
    const TypeInfo& wanted = element.IsNullable() ? *element.ElementType() : element;
    return value.Type()->IsAssignableTo(wanted);
}

void BoxedList::Check(const Boxed& value) const
{
    if (!Accepts(ElementType(), value))
    {
        throw BoxedCastError("an element of " + m_Type->FullName() + " cannot be " +
                             (value.IsNull() ? std::string("null") : value.Type()->FullName()));
    }
}

const Boxed& BoxedList::At(size_t index) const
{
    if (index >= m_Items.size())
    {
        throw std::out_of_range("Index was out of range.");
    }
    return m_Items[index];
}

void BoxedList::Set(size_t index, Boxed value)
{
    if (index >= m_Items.size())
    {
        throw std::out_of_range("Index was out of range.");
    }
    Check(value);
    m_Items[index] = std::move(value);
}

void BoxedList::Add(Boxed value)
{
    if (IsArray())
    {
        throw std::logic_error("an array has a fixed length");
    }
    Check(value);
    m_Items.push_back(std::move(value));
}

void BoxedList::Clear()
{
    if (IsArray())
    {
        throw std::logic_error("an array has a fixed length");
    }
    m_Items.clear();
}

} // namespace Platform::Runtime
