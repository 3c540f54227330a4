#pragma once

// Small byte helpers shared by the serializers' keyed byte forms.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework::SerializeBytes
{

// The bytes, which must hold at least `count` of them.
inline std::span<const uint8_t> AtLeast(const std::vector<uint8_t>* datas, size_t count)
{
    if (datas == nullptr || datas->size() < count)
    {
        throw std::invalid_argument("the keyed bytes hold fewer than " + std::to_string(count) + " bytes");
    }
    return std::span<const uint8_t>(*datas).first(count);
}

// The UTF-8 text of the bytes; none or no bytes give the empty text.
std::string Text(const std::vector<uint8_t>* datas);
std::vector<uint8_t> Bytes(std::string_view text);

} // namespace CorvaFramework::SerializeBytes
