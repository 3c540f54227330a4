#pragma once
// GB2312 (code page 936, GBK) conversion of wire texts, UTF-8 on our side. Characters without a
// GBK form are written as "?"; invalid GBK byte sequences read back as "?".
// The client's one GB2312 codec, seen from the wire encoders.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace CorvaFramework
{

class WireText
{
public:
    static std::string Encode(std::string_view utf8);
    static std::string Decode(std::span<const uint8_t> gbk);
    // Into out, reusing its capacity.
    static void Decode(std::span<const uint8_t> gbk, std::string& out);
};

} // namespace CorvaFramework
