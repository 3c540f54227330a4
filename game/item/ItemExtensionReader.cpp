/*
 * Decodes fixed-width text, clamping the width to the remaining bytes first so that ReadSpan is
 * never asked for more.
 */
#include "game/item/ItemExtensionReader.h"

#include "framework/text/TextEncoding.h"

#include <algorithm>

namespace CorvaGame
{

std::string ItemExtensionReader::ReadFixedText(size_t width)
{
    const std::span<const uint8_t> field = m_Reader.ReadSpan(std::min(width, m_Reader.Remaining()));
    return CorvaFramework::TextEncoding::GB2312().GetString(field);
}

} // namespace CorvaGame
