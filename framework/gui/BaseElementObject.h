#pragma once

#include "framework/gui/eUIMember.h"
#include "framework/serialization/SValue.h"
#include "framework/serialization/SlottedValues.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace CorvaFramework
{

// The property bag of every GUI element: values keyed by member id. A write passes a veto-and-rewrite
// hook, is stored (nil removes a present key, an equal value changes nothing) and is then applied by the
// change hook; a read is one lookup. The members every element carries (key to go: placement, size,
// depth, its scene object) sit in a slot each, other ids in a map. Values of kind object hold references
// the bag does not own. Main thread only.
class BaseElementObject
{
public:
    enum class eMember : int32_t
    {
        None = 0,
        UIMemberStart = 1,
        UIMemberMax = 2001,
        Max = 2002,
    };

    BaseElementObject() = default;
    virtual ~BaseElementObject() = default;
    BaseElementObject(const BaseElementObject&) = delete;
    BaseElementObject& operator=(const BaseElementObject&) = delete;

    // An error raised by OnChangedMember reaches the caller, with the value already stored.
    void SetMember(int32_t key, SValue value);
    template <class E>
    requires std::is_enum_v<E>
    void SetMember(E key, SValue value) { SetMember(static_cast<int32_t>(key), std::move(value)); }
    // An object (none gives nil), for members that hold elements and scene objects.
    void SetMemberObject(int32_t key, SObject object)
    {
        SetMember(key, SValue::FromObject(std::move(object)));
    }
    void SetMemberEnum(int32_t key, int32_t value) { SetMember(key, SValue(value)); }

    // The stored value, or SValue::Default when absent.
    const SValue& GetMember(int32_t key) const;
    template <class E>
    requires std::is_enum_v<E>
    const SValue& GetMember(E key) const { return GetMember(static_cast<int32_t>(key)); }
    // Absent: none; otherwise the value's text form.
    std::optional<std::string> GetMemberString(int32_t key) const;
    // Absent or nil: null; an object of type T; any other value or object throws
    // Platform::Runtime::BoxedCastError.
    template <class T> std::shared_ptr<T> GetMemberObject(int32_t key) const;
    // 0 when absent; otherwise the value read as an enumeration's number.
    int32_t GetMemberEnum(int32_t key) const;
    // Present, also when it holds nil.
    bool HasMember(int32_t key) const { return m_Members.Find(key) != nullptr; }
    // The present keys from `first` to `last`, highest first.
    std::vector<int32_t> MemberKeysDescending(int32_t first, int32_t last) const;

protected:
    // False refuses the write (nothing stored, nothing notified); the hook may replace the value.
    virtual bool OnSetMember(int32_t key, SValue& value);
    virtual void OnChangedMember(int32_t key, const SValue& value);
    // Drops every member without asking or telling the hooks (for tear-down of class-wide state).
    void ClearMembersWithoutHooks();

private:
    [[noreturn]] static void ThrowNotAnObject(int32_t key, const SValue& value);
    SlottedValues<static_cast<int32_t>(eUIMember::key),
                  static_cast<int32_t>(eUIMember::go_1) - static_cast<int32_t>(eUIMember::key)>
        m_Members;
};

template <class T> std::shared_ptr<T> BaseElementObject::GetMemberObject(int32_t key) const
{
    const SValue* found = m_Members.Find(key);
    if (found == nullptr || found->type == SValue::Type::Nil)
    {
        return nullptr;
    }
    if (found->type != SValue::Type::Object)
    {
        ThrowNotAnObject(key, *found);
    }
    const SObject object = found->ToObject();
    return object ? object->template Get<std::shared_ptr<T>>() : nullptr;
}

} // namespace CorvaFramework
