#pragma once
// The field of a shared array column: a handle to one array that copies of the field (and of the row)
// share, so a change to an element through one holder is seen through the other. Assigning elements, or
// reading the column from a file, gives the holder a new array and leaves the old one to the others.
// Otherwise it reads and writes as the array itself, in every form, and is never without an array
// (a fresh row's is absent, as a plain array column's).

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/engine/ColumnArray.h"
#include "tables/engine/Columns.h"

namespace CorvaFramework::Columns
{

template <class T> class SharedColumnArray
{
public:
    using Array = ColumnArray<T>;
    using value_type = T;
    using size_type = typename Array::size_type;
    using reference = typename Array::reference;
    using const_reference = typename Array::const_reference;
    using iterator = typename Array::iterator;
    using const_iterator = typename Array::const_iterator;

    // Absent.
    SharedColumnArray() : m_Array(std::make_shared<Array>()) {}
    explicit SharedColumnArray(size_type count) : m_Array(std::make_shared<Array>(count)) {}
    SharedColumnArray(std::initializer_list<T> values) : m_Array(std::make_shared<Array>(values)) {}
    SharedColumnArray(const std::vector<T>& values) : m_Array(std::make_shared<Array>(values)) {}
    SharedColumnArray(std::vector<T>&& values) : m_Array(std::make_shared<Array>(std::move(values))) {}
    SharedColumnArray(const Array& values) : m_Array(std::make_shared<Array>(values)) {}
    SharedColumnArray(Array&& values) : m_Array(std::make_shared<Array>(std::move(values))) {}
    // A copy holds the same array; so does a moved-to handle, and the moved-from one keeps it too, so
    // that no handle is ever without an array.
    SharedColumnArray(const SharedColumnArray&) = default;
    SharedColumnArray(SharedColumnArray&& other) noexcept : m_Array(other.m_Array) {}
    SharedColumnArray& operator=(const SharedColumnArray&) = default;
    SharedColumnArray& operator=(SharedColumnArray&& other) noexcept
    {
        m_Array = other.m_Array;
        return *this;
    }
    SharedColumnArray& operator=(std::initializer_list<T> values)
    {
        return *this = SharedColumnArray(values);
    }
    SharedColumnArray& operator=(const std::vector<T>& values) { return *this = SharedColumnArray(values); }
    SharedColumnArray& operator=(std::vector<T>&& values)
    {
        return *this = SharedColumnArray(std::move(values));
    }
    SharedColumnArray& operator=(const Array& values) { return *this = SharedColumnArray(values); }
    SharedColumnArray& operator=(Array&& values) { return *this = SharedColumnArray(std::move(values)); }

    // The array itself, which the other holders see.
    Array& Get() noexcept { return *m_Array; }
    const Array& Get() const noexcept { return *m_Array; }
    operator const Array&() const noexcept { return *m_Array; }
    // A new array of copies of the elements (absent when this one is).
    SharedColumnArray Copy() const { return SharedColumnArray(*m_Array); }
    bool Shares(const SharedColumnArray& other) const noexcept { return m_Array == other.m_Array; }

    size_type size() const noexcept { return m_Array->size(); }
    bool empty() const noexcept { return m_Array->empty(); }
    iterator begin() noexcept { return m_Array->begin(); }
    iterator end() noexcept { return m_Array->end(); }
    const_iterator begin() const noexcept { return m_Array->cbegin(); }
    const_iterator end() const noexcept { return m_Array->cend(); }
    const_iterator cbegin() const noexcept { return m_Array->cbegin(); }
    const_iterator cend() const noexcept { return m_Array->cend(); }
    reference operator[](size_type i) { return (*m_Array)[i]; }
    const_reference operator[](size_type i) const { return (*m_Array)[i]; }
    reference front() { return m_Array->front(); }
    const_reference front() const { return m_Array->front(); }
    reference back() { return m_Array->back(); }
    const_reference back() const { return m_Array->back(); }
    void clear() noexcept { m_Array->clear(); }
    void push_back(const T& value) { m_Array->push_back(value); }
    void push_back(T&& value) { m_Array->push_back(std::move(value)); }
    template <class... A> reference emplace_back(A&&... args)
    {
        return m_Array->emplace_back(std::forward<A>(args)...);
    }

    bool Absent() const { return m_Array->Absent(); }
    void MakeAbsent() { m_Array->MakeAbsent(); }
    void MakePresent() { m_Array->MakePresent(); }

    // By elements, as the plain array column compares.
    friend bool operator==(const SharedColumnArray& a, const SharedColumnArray& b)
    {
        return static_cast<const std::vector<T>&>(*a.m_Array) ==
               static_cast<const std::vector<T>&>(*b.m_Array);
    }
    friend bool operator==(const SharedColumnArray& a, const std::vector<T>& b)
    {
        return static_cast<const std::vector<T>&>(*a.m_Array) == b;
    }

private:
    std::shared_ptr<Array> m_Array;
};

template <class T> struct AsVector<SharedColumnArray<T>>
{
    using Type = std::vector<T>;
};
template <class T> struct IsVector<SharedColumnArray<T>> : std::true_type
{
};

// A file's elements go into a new array, as the other forms' reads give one; the array the row held
// stays with whoever shares it.
template <class T> void ReadXml(XmlRow& row, std::string_view name, SharedColumnArray<T>& field)
{
    ColumnArray<T> values;
    ReadXml(row, name, values);
    field = std::move(values);
}

} // namespace CorvaFramework::Columns
