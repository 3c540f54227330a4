/*
 * Reads the own role's attributes and turns decimal texts into numbers, answering a missing role
 * with 0 and an unusable text with an empty optional.
 */
#include "game/item/ItemSupport.h"

#include <charconv>

#include "framework/kernel/Modules.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame::ItemSupport
{

int32_t SelfAttr(int32_t attr)
{
    // A caller cannot tell a missing role from an attribute that is 0.
    const Role* self = Self();
    return self != nullptr && self->Attribute() != nullptr
               ? self->Attribute()->Get(static_cast<Logic_define::role_attr>(attr))
               : 0;
}

namespace
{

// T sets the range: "70000" parses as uint64 but not as uint16.
template <class T> std::optional<T> ParseDecimal(std::string_view text)
{
    T value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<uint64_t> ParseGuid(std::string_view text)
{
    return ParseDecimal<uint64_t>(text);
}

std::optional<uint16_t> ParseAmount(std::string_view text)
{
    return ParseDecimal<uint16_t>(text);
}

} // namespace CorvaGame::ItemSupport
