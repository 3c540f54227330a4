#pragma once
// The text-line reads of a row whose line must hold what its columns are: an item that does not read as
// the column's type fails the row instead of leaving 0 or the old member.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "tables/engine/Columns.h"

namespace CorvaFramework::Columns
{

[[noreturn]] void ThrowUnreadItem(const char* row, const char* column, std::string_view item);

template <Scalar T> void ReadStrictText(std::string_view item, T& field, const char* row, const char* column)
{
    T value{};
    bool read = false;
    if constexpr (std::is_same_v<T, std::string>)
    {
        value.assign(item);
        read = true;
    }
    else if constexpr (std::is_same_v<T, bool>)
        read = DataSerializeUtil::TryBoolParse(item, value);
    else
        read = Platform::Runtime::TryParse(item, value);
    if (!read)
        ThrowUnreadItem(row, column, item);
    field = std::move(value);
}

// A member's name, or the decimal value of a member.
template <Enum E> void ReadStrictText(std::string_view item, E& field, const char* row, const char* column)
{
    if (MemberOf(item, field))
        return;
    int32_t number = 0;
    if (!Platform::Runtime::TryParse(item, number) || MemberName(static_cast<E>(number)) == nullptr)
        ThrowUnreadItem(row, column, item);
    field = static_cast<E>(number);
}

} // namespace CorvaFramework::Columns
