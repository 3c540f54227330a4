#include "framework/net/WireText.h"

#include "framework/text/TextEncoding.h"

namespace CorvaFramework
{

std::string WireText::Encode(std::string_view utf8)
{
    std::vector<uint8_t> bytes = TextEncoding::GB2312().GetBytes(utf8);
    return std::string(bytes.begin(), bytes.end());
}

std::string WireText::Decode(std::span<const uint8_t> gbk)
{
    return TextEncoding::GB2312().GetString(gbk);
}

void WireText::Decode(std::span<const uint8_t> gbk, std::string& out)
{
    // Held once found: every field of every frame comes through here. A failed look-up is not kept,
    // so without a converter each call still throws.
    static const TextEncoding& gbkEncoding = TextEncoding::GB2312();
    gbkEncoding.GetString(gbk, out);
}

} // namespace CorvaFramework
