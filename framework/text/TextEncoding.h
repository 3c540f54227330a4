#pragma once

// The text encodings of the client: UTF-8, and the double-byte code pages through the C library's
// converter. "GB2312" on the wire and in files is code page 936 (GBK). Every object is shared by the
// whole client and is safe to use from any thread (converter descriptors are kept per thread).
//
// Both directions never fail on content: a character the code page cannot represent encodes as the
// single byte "?", and bytes that do not decode read as "?". UTF-8 decoding replaces ill-formed bytes
// with U+FFFD, so every decoded text is well-formed UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class TextEncoding
{
public:
    enum class Kind
    {
        Utf8,
        CodePage936, // GB2312 / GBK
        Big5,
    };

    static const TextEncoding& UTF8() noexcept;
    // Code page 936; std::runtime_error when the C library offers no converter for it.
    static const TextEncoding& GB2312();
    static const TextEncoding& GBK();
    static const TextEncoding& Big5();

    Kind GetKind() const noexcept { return m_Kind; }
    std::string_view Name() const noexcept { return m_Name; }

    // UTF-8 text to bytes of this encoding.
    // Code page 936 encodes through a table read backwards from the decoding one, with the same output.
    std::vector<uint8_t> GetBytes(std::string_view text) const;
    // The same through the C library's converter alone: the reference the table is checked against.
    std::vector<uint8_t> GetBytesByConverter(std::string_view text) const;
    // Bytes of this encoding to UTF-8 text.
    // Code page 936 decodes through a table built once from the converter, with the same output.
    std::string GetString(std::span<const uint8_t> bytes) const;
    // The same into out, replacing its content and reusing its capacity (a pooled message's text).
    void GetString(std::span<const uint8_t> bytes, std::string& out) const;
    // The same through the C library's converter alone: the reference the table is checked against.
    std::string GetStringByConverter(std::span<const uint8_t> bytes) const;

    TextEncoding(const TextEncoding&) = delete;
    TextEncoding& operator=(const TextEncoding&) = delete;

private:
    TextEncoding(Kind kind, const char* name) noexcept : m_Kind(kind), m_Name(name) {}

    Kind m_Kind;
    const char* m_Name; // the converter's name of the code page
};

} // namespace CorvaFramework
