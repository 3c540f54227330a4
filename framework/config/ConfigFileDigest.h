#pragma once
// The digest of a table source as the conversion stores it. Kept apart because the file helpers'
// encoding enumeration and the text encodings of the table pools share a name.

#include <string>

namespace CorvaFramework::ConfigFileDigest
{

// MD5 as 32 lower-case hex digits, "" without a file; std::runtime_error when the file cannot be read.
std::string Of(const std::string& file);

} // namespace CorvaFramework::ConfigFileDigest
