// The double-byte decoders of web replies on arbitrary bytes, the code page chosen by the first byte:
// the text is always well-formed UTF-8, and code page 936's table decodes as its converter does.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "framework/text/TextEncoding.h"
#include "framework/text/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const bool big5 = (data[0] & 1) != 0;
    const CorvaFramework::TextEncoding& encoding =
        big5 ? CorvaFramework::TextEncoding::Big5() : CorvaFramework::TextEncoding::GBK();
    const std::string text = encoding.GetString(rest);
    if (!CorvaFramework::Utf16::IsValidUtf8(text))
        std::abort();
    if (!big5 && text != encoding.GetStringByConverter(rest))
        std::abort();
    return 0;
}
