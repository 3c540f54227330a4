#pragma once
// Texts that game-server messages carry in byte arrays (form contents, dialogue texts, options):
// GB2312 bytes, for the forms and NPC dialogues a zlib stream of them when their comp field is 1.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace NetworkProtocol
{

class ServerText
{
public:
    // A compressed text inflating to more than this is invalid.
    static constexpr size_t MaxInflatedBytes = size_t{1} << 20;
    static constexpr int8_t Compressed = 1;

    // The text of a byte field; inflated first when comp is 1 (any other value is plain text, whose
    // empty bytes are the empty text; compressed, no bytes are an invalid stream).
    // None, with one logged error naming `what`, when the stream is invalid, cut short or larger
    // than MaxInflatedBytes.
    static std::optional<std::string> Decode(std::span<const int8_t> bytes, int8_t comp,
                                             std::string_view what);
    // Plain GB2312 bytes as text.
    static std::string DecodePlain(std::span<const int8_t> bytes);

    // Inflates one zlib stream (bytes after its end are ignored) in chunks, stopping once the
    // output would pass `cap`. None on any failure; `error` says why.
    static std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> stream, size_t cap,
                                                       std::string& error);
};

} // namespace NetworkProtocol
