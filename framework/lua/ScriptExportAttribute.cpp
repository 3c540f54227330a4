#include "framework/lua/ScriptExportAttribute.h"

#include <stdexcept>

#include "platform/runtime/Format.h"

namespace CorvaFramework
{

namespace
{

bool IsNull(const std::any& value)
{
    if (!value.has_value())
    {
        return true;
    }
    if (const auto* pointer = std::any_cast<std::nullptr_t>(&value))
    {
        (void)pointer;
        return true;
    }
    return false;
}

int32_t AsInt32(const std::any& value, const std::string& argumentName)
{
    if (const auto* v = std::any_cast<int32_t>(&value))
    {
        return *v;
    }
    if (const auto* v = std::any_cast<int64_t>(&value))
    {
        return static_cast<int32_t>(*v);
    }
    if (const auto* v = std::any_cast<uint32_t>(&value))
    {
        return static_cast<int32_t>(*v);
    }
    if (const auto* v = std::any_cast<int16_t>(&value))
    {
        return *v;
    }
    throw std::invalid_argument("Value is not an integer. Parameter name: " + argumentName);
}

} // namespace

void NotNullAttribute::Validate(const std::any& value, const std::string& argumentName) const
{
    if (IsNull(value))
    {
        throw std::invalid_argument("Value cannot be null. Parameter name: " + argumentName);
    }
}

void InRangeAttribute::Validate(const std::any& value, const std::string& argumentName) const
{
    const int32_t number = AsInt32(value, argumentName);
    if (number < min || number > max)
    {
        throw std::out_of_range(Platform::Runtime::Format("min={0},max={1}", min, max) +
                                "\nParameter name: " + argumentName);
    }
}

} // namespace CorvaFramework
