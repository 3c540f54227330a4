#include "framework/message/MessageParams.h"

#include <mutex>
#include <span>
#include <unordered_map>

#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

namespace
{

using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeInfoData;
using Platform::Runtime::TypeKind;

// The bus-only type entries, kept for the life of the process (boxes anywhere may point at them).
struct UnlistedTypes
{
    std::mutex lock;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> types;
};

UnlistedTypes& Unlisted()
{
    static auto* types = new UnlistedTypes();
    return *types;
}

const TypeInfo& Unlisted(std::type_index type, TypeInfoData data)
{
    UnlistedTypes& all = Unlisted();
    std::lock_guard guard(all.lock);
    auto& entry = all.types[type];
    if (!entry)
    {
        data.cppType = type;
        entry = std::make_unique<TypeInfo>(std::move(data));
    }
    return *entry;
}

} // namespace

namespace ParamDetail
{

const TypeInfo* Listed(std::type_index type)
{
    return Platform::Runtime::TypeRegistry::Instance().Find(type);
}

const TypeInfo& UnlistedEnum(std::type_index type, const std::string& fullName, const TypeInfo& underlying)
{
    TypeInfoData data;
    data.kind = TypeKind::Enum;
    data.fullName = fullName;
    data.element = &underlying;
    return Unlisted(type, std::move(data));
}

const TypeInfo& UnlistedClass(std::type_index type, const std::string& fullName,
                              std::string (*text)(const void*))
{
    TypeInfoData data;
    data.kind = TypeKind::ClassRecord;
    data.fullName = fullName;
    if (text != nullptr)
    {
        data.toString = text;
    }
    return Unlisted(type, std::move(data));
}

void ThrowCast(const Boxed& value, std::string_view wanted)
{
    throw BoxedCastError("Invalid cast from '" +
                         (value.IsNull() ? std::string("null") : value.Type()->FullName()) + "' to '" +
                         std::string(wanted) + "'.");
}

} // namespace ParamDetail

std::string DescribeParam(const Boxed& value)
{
    return value.IsNull() ? std::string("null") : value.ToString();
}

MessageParams::MessageParams(std::initializer_list<Entry> entries)
{
    for (const auto& [key, value] : entries)
    {
        Set(key, value);
    }
}

void MessageParams::Set(Boxed key, Boxed value)
{
    for (auto& entry : std::span(m_Entries.data(), m_Count))
    {
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    }
    Append(std::move(key), std::move(value));
}

void MessageParams::LetGo(Entry& entry) noexcept
{
    entry = Entry();
}

const Boxed* MessageParams::Find(const Boxed& key) const
{
    for (const auto& entry : *this)
    {
        if (entry.first == key)
        {
            return &entry.second;
        }
    }
    return nullptr;
}

} // namespace CorvaFramework
