/*
 * Keeps siblings in order while making removal, and return by creation order, cheap. An object
 * records its own slot in m_siblingSlot, so Holds and Remove need no search. Removal leaves a null
 * slot, and returning objects may wait unsorted from m_unmerged on; Squeeze drops the nulls,
 * merges the waiting ones and renumbers. Items, At, IndexOf and Move squeeze before they use
 * positions, so even a const read can rewrite the slots and the indices stored in the objects.
 */
#include "platform/engine/detail/SiblingList.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Platform::Engine::detail
{

namespace
{

bool CreatedBefore(const SceneObject* a, const SceneObject* b) noexcept
{
    return a->GetInstanceID() < b->GetInstanceID();
}

} // namespace

const std::vector<SceneObject*>& SiblingList::Items() const noexcept
{
    Squeeze();
    return m_slots;
}

SceneObject* SiblingList::At(std::size_t index) const noexcept
{
    Squeeze();
    return index < m_slots.size() ? m_slots[index] : nullptr;
}

std::size_t SiblingList::IndexOf(const SceneObject& object) const noexcept
{
    if (!Holds(object))
    {
        return NotFound;
    }
    Squeeze();
    // Read only after the squeeze, which may have renumbered the object.
    return object.m_siblingSlot;
}

void SiblingList::Append(SceneObject& object)
{
    // Waiting objects are merged first; otherwise the appended one would fall in their range and
    // be sorted among them instead of staying last.
    if (m_unmerged < m_slots.size())
    {
        Squeeze();
    }
    object.m_siblingSlot = m_slots.size();
    m_slots.push_back(&object);
    m_unmerged = m_slots.size();
    m_newestId = std::max(m_newestId, object.GetInstanceID());
    // m_newestId also counts objects since removed, so this can drop the flag for a list still in
    // order; a later squeeze that has work to do restores it.
    if (m_byCreation && m_creationOrder && object.GetInstanceID() < m_newestId)
    {
        m_creationOrder = false;
    }
}

void SiblingList::InsertByCreation(SceneObject& object)
{
    const int id = object.GetInstanceID();
    const bool newest = id > m_newestId;
    m_newestId = std::max(m_newestId, id);
    if (newest && m_unmerged == m_slots.size())
    {
        // No sibling was created after it: its place is the end, whatever the order.
        object.m_siblingSlot = m_slots.size();
        m_slots.push_back(&object);
        m_unmerged = m_slots.size();
        return;
    }
    // m_unmerged stays where it is, which marks the new slot as waiting for the merge.
    if (m_creationOrder)
    {
        object.m_siblingSlot = m_slots.size();
        m_slots.push_back(&object);
        return;
    }
    Squeeze();
    // A merge needs sorted siblings, so here the place is searched for: id 4 among 2, 7, 3 goes
    // before 7.
    const auto place = std::find_if(m_slots.begin(), m_slots.end(),
                                    [id](const SceneObject* sibling) { return sibling->GetInstanceID() > id; });
    const auto from = static_cast<std::size_t>(place - m_slots.begin());
    m_slots.insert(place, &object);
    m_unmerged = m_slots.size();
    Renumber(from);
}

void SiblingList::Move(SceneObject& object, std::size_t to)
{
    if (!Holds(object))
    {
        return;
    }
    Squeeze();
    const std::size_t from = object.m_siblingSlot;
    // Holds has shown that the list is not empty, so size minus one cannot wrap. Moving from 0 to
    // 2 turns A B C D into B C A D.
    to = std::min(to, m_slots.size() - 1);
    if (from < to)
    {
        std::rotate(m_slots.begin() + static_cast<std::ptrdiff_t>(from),
                    m_slots.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    m_slots.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    }
    else if (to < from)
    {
        std::rotate(m_slots.begin() + static_cast<std::ptrdiff_t>(to),
                    m_slots.begin() + static_cast<std::ptrdiff_t>(from),
                    m_slots.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
    Renumber(std::min(from, to));
    if (m_byCreation)
    {
        m_creationOrder = InCreationOrder();
    }
}

void SiblingList::Remove(SceneObject& object) noexcept
{
    if (!Holds(object))
    {
        return;
    }
    m_slots[object.m_siblingSlot] = nullptr;
    ++m_empty;
    if (m_empty * 2 >= m_slots.size())
    {
        Squeeze();
    }
}

bool SiblingList::Holds(const SceneObject& object) const noexcept
{
    // The stored slot may be out of date after a removal, so the pointer found there must match
    // too.
    return object.m_siblingSlot < m_slots.size() && m_slots[object.m_siblingSlot] == &object;
}

void SiblingList::Squeeze() const noexcept
{
    if (m_empty == 0 && m_unmerged == m_slots.size())
    {
        return;
    }
    std::size_t kept = 0;
    std::size_t merged = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i)
    {
        // Ids 1, null, 5, 3 with m_unmerged at 3 pack to 1, 5, 3 with merged at 2, and the merge
        // below gives 1, 3, 5.
        if (i == m_unmerged)
        {
            merged = kept;
        }
        if (m_slots[i] != nullptr)
        {
            m_slots[kept++] = m_slots[i];
        }
    }
    // With nothing waiting the loop never reaches m_unmerged, so all kept slots count as merged.
    if (m_unmerged >= m_slots.size())
    {
        merged = kept;
    }
    m_slots.resize(kept);
    if (merged < kept)
    {
        // The waiting ones go in among the others by creation order, as each would have one by one.
        const auto middle = m_slots.begin() + static_cast<std::ptrdiff_t>(merged);
        std::sort(middle, m_slots.end(), CreatedBefore);
        std::inplace_merge(m_slots.begin(), middle, m_slots.end(), CreatedBefore);
    }
    m_empty = 0;
    m_unmerged = m_slots.size();
    Renumber(0);
    if (m_byCreation && !m_creationOrder)
    {
        m_creationOrder = InCreationOrder();
    }
}

void SiblingList::Renumber(std::size_t from) const noexcept
{
    for (std::size_t i = from; i < m_slots.size(); ++i)
    {
        m_slots[i]->m_siblingSlot = i;
    }
}

bool SiblingList::InCreationOrder() const noexcept
{
    return std::is_sorted(m_slots.begin(), m_slots.end(), CreatedBefore);
}

} // namespace Platform::Engine::detail
