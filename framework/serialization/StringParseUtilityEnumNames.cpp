// Enumeration member names come from the type registry's enum tables; an enumeration nobody
// registered reads from its numbers only.
#include "framework/serialization/StringParseUtility.h"

#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

bool StringParseUtility::TryGetEnumMember(std::type_index enumType, std::string_view name, int64_t& value)
{
    const Platform::Runtime::TypeInfo* type = Platform::Runtime::TypeRegistry::Instance().Find(enumType);
    const Platform::Runtime::EnumMember* member =
        type != nullptr && type->IsEnum() ? type->FindEnumMember(name) : nullptr;
    if (member == nullptr)
    {
        return false;
    }
    value = member->value;
    return true;
}

} // namespace CorvaFramework
