#pragma once
// The named values packed in a CUSTOM_INFO record: a 16-bit count of integer entries (32-bit
// name length, UTF-8 name, 32-bit value), then a 16-bit count of text entries (name, then a 32-bit
// length and the UTF-8 value). A later entry replaces an earlier one of the same name.

#include "platform/runtime/OrderedDictionary.h"

#include <cstdint>
#include <span>
#include <string>

namespace NetworkProtocol
{

class CUSTOM_INFO;

class CustomInfoData
{
public:
    Platform::Runtime::OrderedDictionary<std::string, int32_t> Ints;
    Platform::Runtime::OrderedDictionary<std::string, std::string> Texts;

    // Reads the first `count` bytes (no more than there are); both maps start empty. False for no bytes,
    // and for bytes that end before their layout or carry a negative or overlong length: that is logged
    // once per interval, and the entries read before the damage stay in the maps for the caller to use.
    // Nothing is allocated by a count: each entry is read from the bytes that are there.
    static bool Parse(std::span<const uint8_t> bytes, size_t count, CustomInfoData& out);
    // The record's bytes up to its byte count; of a torn record, the entries before the damage.
    static CustomInfoData Unpack(const CUSTOM_INFO& info);
};

} // namespace NetworkProtocol
