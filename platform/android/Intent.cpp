/*
 * Builds a file URI by copying plain bytes and percent-encoding the others.
 */
#include "platform/android/Intent.h"

#include <filesystem>

namespace Platform::Android
{

std::string Uri::fromFile(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string absolute = std::filesystem::absolute(path).generic_string();
    std::string uri = "file://";
    for (const char c : absolute)
    {
        // Unsigned, because a negative char would shift to a negative index into kHex. A space,
        // 0x20, becomes "%20", and the byte 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
                           c == '/';
        if (plain)
        {
            uri += c;
            continue;
        }
        uri += '%';
        uri += kHex[byte >> 4];
        uri += kHex[byte & 0x0f];
    }
    return uri;
}

} // namespace Platform::Android
