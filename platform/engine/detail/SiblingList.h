#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace Platform::Engine
{
class SceneObject;
} // namespace Platform::Engine

namespace Platform::Engine::detail
{

// The children of one scene object, or the scene's roots, in sibling order. A sibling that leaves empties
// its slot instead of moving every later one; the empty slots are squeezed out before anything reads the
// list by position, and once half of them are empty. A list kept in creation order (the roots) takes a
// returning object at the end unsorted and merges it into its place at that squeeze, so that a crowd of
// objects leaving and coming back costs a sort in all rather than a pass over the list each.
class SiblingList
{
public:
    static constexpr std::size_t NotFound = std::numeric_limits<std::size_t>::max();

    // byCreation: the list places returning objects by creation order (InsertByCreation).
    explicit SiblingList(bool byCreation = false) : m_byCreation(byCreation), m_creationOrder(byCreation) {}
    SiblingList(const SiblingList&) = delete;
    SiblingList& operator=(const SiblingList&) = delete;

    std::size_t Count() const noexcept { return m_slots.size() - m_empty; }
    bool Empty() const noexcept { return Count() == 0; }
    // The siblings in order, no empty slots among them; valid until the list changes.
    const std::vector<SceneObject*>& Items() const noexcept;
    SceneObject* At(std::size_t index) const noexcept;
    // The object's position among its siblings; NotFound when it is not in this list.
    std::size_t IndexOf(const SceneObject& object) const noexcept;

    void Append(SceneObject& object);
    // Before the first sibling created after it.
    void InsertByCreation(SceneObject& object);
    // To position `to` (clamped to the last one).
    void Move(SceneObject& object, std::size_t to);
    void Remove(SceneObject& object) noexcept;

private:
    bool Holds(const SceneObject& object) const noexcept;
    void Squeeze() const noexcept;
    void Renumber(std::size_t from) const noexcept;
    bool InCreationOrder() const noexcept;

    mutable std::vector<SceneObject*> m_slots;
    mutable std::size_t m_empty = 0;
    // Slots from here on hold objects placed by creation order that wait for the merge.
    mutable std::size_t m_unmerged = 0;
    bool m_byCreation = false;
    // Whether the siblings stand in creation order, so that a returning one can wait for the merge. It
    // stops holding once a sibling is moved out of that order, and is checked again at each squeeze.
    mutable bool m_creationOrder;
    // The largest instance id ever placed in the list: an object above it goes last in any order.
    int m_newestId = std::numeric_limits<int>::min();
};

} // namespace Platform::Engine::detail
