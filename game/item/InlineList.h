#pragma once
// A list of numbers that keeps up to N values inside its owner and only a longer one on the heap: an
// equipment record holds seven lists of five or six values, a server-record copy its extension bytes, and
// a bag fills thousands of records, so a heap block per list would cost more than the record itself. It
// reads, compares and converts as the std::vector it stands for, and scripts see the same array of numbers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace CorvaGame
{

template <class T, size_t N> class InlineList
{
public:
    using value_type = T;
    using size_type = size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    InlineList() = default;
    InlineList(const std::vector<T>& values) { Assign(values.data(), values.size()); }
    InlineList(const InlineList& other) { Assign(other.data(), other.size()); }
    InlineList(InlineList&& other) noexcept { Take(other); }
    InlineList& operator=(const InlineList& other)
    {
        if (this != &other)
        {
            Assign(other.data(), other.size());
        }
        return *this;
    }
    InlineList& operator=(InlineList&& other) noexcept
    {
        if (this != &other)
        {
            Take(other);
        }
        return *this;
    }
    InlineList& operator=(const std::vector<T>& values)
    {
        Assign(values.data(), values.size());
        return *this;
    }

    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    size_t size() const noexcept { return m_Size; }
    bool empty() const noexcept { return m_Size == 0; }
    T* data() noexcept { return OnHeap() ? m_Heap.data() : m_Inline; }
    const T* data() const noexcept { return OnHeap() ? m_Heap.data() : m_Inline; }
    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + m_Size; }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + m_Size; }
    T& operator[](size_t index) noexcept { return data()[index]; }
    const T& operator[](size_t index) const noexcept { return data()[index]; }

    void assign(std::span<const T> values) { Assign(values.data(), values.size()); }
    // As std::vector::clear: a heap block stays for the next long list, so a pooled owner reuses it.
    void clear() noexcept
    {
        m_Heap.clear();
        m_Size = 0;
    }

    // As std::vector::resize: the values kept stay, new ones are 0.
    void resize(size_t count)
    {
        if (count <= N)
        {
            if (OnHeap())
            {
                std::copy_n(m_Heap.data(), count, m_Inline);
                m_Heap.clear();
            }
            else if (count > m_Size)
            {
                std::fill(m_Inline + m_Size, m_Inline + count, T{});
            }
        }
        else
        {
            if (!OnHeap())
            {
                m_Heap.assign(m_Inline, m_Inline + m_Size);
            }
            m_Heap.resize(count);
        }
        m_Size = count;
    }

    bool operator==(const InlineList& other) const
    {
        return std::equal(begin(), end(), other.begin(), other.end());
    }
    bool operator==(const std::vector<T>& other) const
    {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    bool OnHeap() const noexcept { return m_Size > N; }

    void Assign(const T* values, size_t count)
    {
        if (count <= N)
        {
            std::copy_n(values, count, m_Inline);
            m_Heap.clear();
        }
        else
        {
            m_Heap.assign(values, values + count);
        }
        m_Size = count;
    }

    void Take(InlineList& other) noexcept
    {
        std::copy_n(other.m_Inline, N, m_Inline);
        m_Heap = std::move(other.m_Heap);
        m_Size = other.m_Size;
        other.m_Heap = std::vector<T>();
        other.m_Size = 0;
    }

    size_t m_Size = 0;
    T m_Inline[N] = {};
    std::vector<T> m_Heap; // every value while there are more than N
};

} // namespace CorvaGame

struct lua_State;

namespace Platform::Lua
{

template <class T> struct Stack;

// Scripts read and write the list as the array of numbers the std::vector it stands for would be.
template <class T, size_t N> struct Stack<CorvaGame::InlineList<T, N>>
{
    static void Push(lua_State* L, const CorvaGame::InlineList<T, N>& values)
    {
        Stack<std::vector<T>>::Push(L, static_cast<std::vector<T>>(values));
    }
    static bool Is(lua_State* L, int index) { return Stack<std::vector<T>>::Is(L, index); }
    static CorvaGame::InlineList<T, N> Get(lua_State* L, int index)
    {
        return CorvaGame::InlineList<T, N>(Stack<std::vector<T>>::Get(L, index));
    }
};

} // namespace Platform::Lua
