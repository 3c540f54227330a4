// The JSON reader on arbitrary bytes: it must answer a value or fail the text, never crash, hang
// or over-allocate. What it answers must write, and the written text must read back to a value
// that writes the same text (records aside: their single-precision fields keep 7 digits, and a
// single out of range has no JSON form).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "framework/log/CDebug.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "tests/framework/serialization/JsonRecords.h"

namespace
{
using CorvaFramework::JsonSerializerUtility;
using Platform::Runtime::Boxed;

// A value, or null for a text whose records do not convert (those errors reach the caller).
std::optional<Boxed> Read(std::string_view text, bool& success)
{
    try
    {
        return JsonSerializerUtility::Decode(text, success);
    }
    catch (const Platform::Runtime::BoxedCastError&)
    {
        return std::nullopt; // a "__type" that is no text, or a record member that does not convert
    }
    catch (const std::logic_error&)
    {
        return std::nullopt; // a record member of a type that cannot be made (a text from an object)
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JsonRecords::Register();
    CorvaFramework::CDebug::LogLv = CorvaFramework::LogLevel::Close; // unflushed lines would pile up
    bool success = false;
    const auto value = Read(std::string_view(reinterpret_cast<const char*>(data), size), success);
    if (!value)
    {
        return 0;
    }
    const auto first = JsonSerializerUtility::Encode(*value);
    if (!first)
    {
        std::abort();
    }
    // Records may hold what has no JSON form (a single out of range is written as null).
    const bool records = first->find("\"__type\"") != std::string::npos;
    const auto again = Read(*first, success);
    if (records)
    {
        return 0;
    }
    if (!again || !success || JsonSerializerUtility::Encode(*again) != first)
    {
        std::abort();
    }
    return 0;
}
