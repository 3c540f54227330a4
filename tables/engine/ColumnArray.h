#pragma once
// The field of an array column: its elements, or no array at all. A fresh row holds none, and so does a
// row whose text line or keyed map leaves the column unset; an XML or binary row always holds one, empty
// where the file lists nothing. Scripts read an absent array as nil. C++ reads it as an empty vector (it
// is one), so a reader walks or indexes the elements without asking first.

#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaFramework::Columns
{

template <class T> class ColumnArray : public std::vector<T>
{
    using Base = std::vector<T>;

public:
    // Absent.
    ColumnArray() noexcept : m_Present(false) {}
    // Every other way of making one, or of assigning elements, gives a present array.
    using Base::Base;
    ColumnArray(const Base& values) : Base(values) {}
    ColumnArray(Base&& values) noexcept : Base(std::move(values)) {}
    ColumnArray(const ColumnArray&) = default;
    ColumnArray(ColumnArray&&) noexcept = default;
    ColumnArray& operator=(const ColumnArray&) = default;
    ColumnArray& operator=(ColumnArray&&) noexcept = default;
    ColumnArray& operator=(const Base& values)
    {
        Base::operator=(values);
        m_Present = true;
        return *this;
    }
    ColumnArray& operator=(Base&& values) noexcept
    {
        Base::operator=(std::move(values));
        m_Present = true;
        return *this;
    }
    ColumnArray& operator=(std::initializer_list<T> values)
    {
        Base::operator=(values);
        m_Present = true;
        return *this;
    }

    // No array: never set, and holding no element (an element added through the vector makes it present).
    bool Absent() const { return !m_Present && this->empty(); }
    void MakeAbsent()
    {
        this->clear();
        m_Present = false;
    }
    void MakePresent() { m_Present = true; }

private:
    bool m_Present = true;
};

// The plain vector of an array field, whose element kind the column traits tell.
template <class T> struct AsVector
{
    using Type = T;
};
template <class T> struct AsVector<ColumnArray<T>>
{
    using Type = std::vector<T>;
};

// A file row's read gives the column an array even where it lists no element.
template <class A> void MakePresent(A& field)
{
    if constexpr (requires { field.MakePresent(); })
        field.MakePresent();
}

} // namespace CorvaFramework::Columns
