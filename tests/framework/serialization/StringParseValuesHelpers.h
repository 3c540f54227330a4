#pragma once
// Small helpers of the value text tests.

#include <exception>
#include <string>
#include <type_traits>

namespace StringParseValuesTests
{

template <class T> constexpr std::type_identity<T> Type{};

// The message of what the call raises, or "no error".
template <class Call> std::string ErrorOf(Call&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "no error";
}

} // namespace StringParseValuesTests
