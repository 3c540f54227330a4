#pragma once
// An array or list of boxed values (T[], List<T>): a shared object, as scripts and containers
// hold it by reference. Elements are checked against the element type as they go in.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/runtime/Boxed.h"

namespace Platform::Runtime
{

class BoxedList
{
public:
    // `type` is an array or list type. An array starts with `count` defaults and keeps its length.
    static std::shared_ptr<BoxedList> Create(const TypeInfo& type, size_t count = 0);
    BoxedList(const TypeInfo& type, std::vector<Boxed> items);

    const TypeInfo& Type() const { return *m_Type; }
    const TypeInfo& ElementType() const { return *m_Type->ElementType(); }
    bool IsArray() const { return m_Type->IsArray(); }
    size_t Count() const { return m_Items.size(); }
    const std::vector<Boxed>& Items() const { return m_Items; }
    const Boxed& At(size_t index) const; // throws std::out_of_range

    // Throw BoxedCastError for an element of another type, std::out_of_range for a bad index,
    // std::logic_error for growing or clearing an array.
    void Set(size_t index, Boxed value);
    void Add(Boxed value);
    void Clear();
    void Reserve(size_t count) { m_Items.reserve(count); }

    // Whether `value` may be stored as an element of `element` type.
    static bool Accepts(const TypeInfo& element, const Boxed& value);

private:
    void Check(const Boxed& value) const;

    const TypeInfo* m_Type;
    std::vector<Boxed> m_Items;
};

} // namespace Platform::Runtime
