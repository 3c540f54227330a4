#pragma once
// A sequence that is read as it is walked: each advance asks the walk for its next item, so what the
// items come from is read at that moment, not when the sequence was made. Walk once, with range-for.

#include <iterator>
#include <utility>
#include <vector>

namespace BehaviorTree
{

// `Walk::Next()` gives the next item, or a null item at the end.
template <class Walk> class LazySequence
{
public:
    using value_type = decltype(std::declval<Walk&>().Next());

    explicit LazySequence(Walk walk) : m_Walk(std::move(walk)) {}

    class iterator
    {
    public:
        using value_type = LazySequence::value_type;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(LazySequence* sequence) : m_Sequence(sequence) { ++*this; }
        const value_type& operator*() const { return m_Current; }
        iterator& operator++()
        {
            m_Current = m_Sequence->m_Walk.Next();
            if (!m_Current)
            {
                m_Sequence = nullptr;
            }
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return m_Sequence == nullptr; }

    private:
        LazySequence* m_Sequence = nullptr;
        value_type m_Current{};
    };

    iterator begin() { return iterator(this); }
    std::default_sentinel_t end() const { return {}; }

    // Walks the rest at once.
    std::vector<value_type> ToVector()
    {
        std::vector<value_type> items;
        for (const value_type& item : *this)
        {
            items.push_back(item);
        }
        return items;
    }

private:
    Walk m_Walk;
};

} // namespace BehaviorTree
