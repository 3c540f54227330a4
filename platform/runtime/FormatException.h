#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Runtime
{

// A text that is no number of the asked kind, or a malformed composite format.
class FormatException : public std::runtime_error
{
public:
    static constexpr const char* kBadFormat = "Input string was not in a correct format.";
    static constexpr const char* kBadIndex = "Index (zero based) must be greater than or equal to zero and "
                                             "less than the size of the argument list.";
    static constexpr const char* kBadSpecifier = "Format specifier was invalid.";

    FormatException() : std::runtime_error(kBadFormat) {}
    explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

// A number text whose value lies outside the range of the type it is read as.
class OverflowException : public std::runtime_error
{
public:
    explicit OverflowException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Platform::Runtime
