/*
 * Converts between text and UTF-8 bytes for the keyed byte forms, turning a null vector into empty
 * text before anything dereferences it.
 */
#include "framework/serialization/SerializeBytes.h"

#include "framework/serialization/StringParseUtility.h"

namespace CorvaFramework::SerializeBytes
{

std::string Text(const std::vector<uint8_t>* datas)
{
    return datas == nullptr ? std::string() : StringParseUtility::GetUTF8String(*datas);
}

std::vector<uint8_t> Bytes(std::string_view text)
{
    return StringParseUtility::GetUTF8StringBytes(text);
}

} // namespace CorvaFramework::SerializeBytes
