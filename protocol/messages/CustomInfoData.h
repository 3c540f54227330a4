#pragma once
// The named values packed in a CUSTOM_INFO record: a 16-bit count of integer entries (32-bit
// name length, UTF-8 name, 32-bit value), then a 16-bit count of text entries (name, then a 32-bit
// length and the UTF-8 value). A later entry replaces an earlier one of the same name.

#include "platform/runtime/OrderedDictionary.h"

#include <cstdint>
#include <string>

namespace NetworkProtocol
{

class CUSTOM_INFO;

class CustomInfoData
{
public:
    Platform::Runtime::OrderedDictionary<std::string, int32_t> Ints;
    Platform::Runtime::OrderedDictionary<std::string, std::string> Texts;

    // Unpacks the record; bytes that end before their layout stop the unpacking there, with the
    // entries read so far kept and the error logged.
    static CustomInfoData Unpack(const CUSTOM_INFO& info);
};

} // namespace NetworkProtocol
