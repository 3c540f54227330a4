/*
 * Builds the expected bytes of the table file forms and moves them to and from disk for the tests.
 * Plain bodies are put together in a ByteBuilder, the text form is then wrapped by ZipEnvelope,
 * and AesEncrypt comes last; ReadFile and AesDecrypt lead back to the plain bytes. Both cipher
 * directions share AesRun, which hashes the key and IV texts anew on each call, so nothing is kept
 * between calls. With the same key and IV, equal plain bytes give equal files, which lets tests
 * compare whole files.
 */
#pragma once
// Expected table file bytes built straight from OpenSSL and zlib, independent of the writers under test:
// the table cipher (AES-128-CBC, PKCS#7, MD5 of the key and IV texts), the zip envelope of the text form
// and little-endian byte building.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/evp.h>
#include <zlib.h>

namespace CorvaTest
{

using Bytes = std::vector<uint8_t>;

inline constexpr std::string_view kShippedKey = "wm3kbnxc#2fs&v8pj+4t!ghd";
inline constexpr std::string_view kShippedIv = "Tn8cWq2Lm+Hs5Ve0Xa3KpB==";

// Appends little-endian numbers, texts and raw bytes.
class ByteBuilder
{
public:
    ByteBuilder& U8(uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    // Takes the low `width` bytes, lowest first: LE(0x0102, 2) appends 02 01. The width must not
    // pass 8, since shifting a 64-bit value by 64 is undefined.
    ByteBuilder& LE(uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i)
        {
            m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    ByteBuilder& I16(int16_t v) { return LE(static_cast<uint16_t>(v), 2); }
    ByteBuilder& I32(int32_t v) { return LE(static_cast<uint32_t>(v), 4); }
    ByteBuilder& I64(int64_t v) { return LE(static_cast<uint64_t>(v), 8); }
    ByteBuilder& Raw(std::string_view text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteBuilder& Raw(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A 7-bit length (texts here stay below 128 bytes) and the bytes.
    ByteBuilder& Str(std::string_view text)
    {
        if (text.size() >= 128)
        {
            throw std::logic_error("fixture texts stay short");
        }
        return U8(static_cast<uint8_t>(text.size())).Raw(text);
    }
    // A reference into the builder, so a caller that chains on a temporary must copy the result
    // within the same statement, as a return by value does.
    const Bytes& bytes() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

inline Bytes Md5(std::string_view text)
{
    // Sixteen bytes are the size of an MD5 digest and also of the AES-128 key and the CBC block,
    // so AesRun uses the digests unchanged.
    Bytes digest(16);
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

inline Bytes AesRun(bool encrypt, const Bytes& input, std::string_view key, std::string_view iv)
{
    const Bytes k = Md5(key);
    const Bytes v = Md5(iv);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // Padding adds 1 to 16 bytes when enciphering: 20 bytes become 32, and 32 become 48. The spare
    // block covers the worst case, and the resize below cuts the buffer to what was written.
    Bytes out(input.size() + 16);
    int a = 0;
    int b = 0;
    EVP_CipherInit_ex(context, EVP_aes_128_cbc(), nullptr, k.data(), v.data(), encrypt ? 1 : 0);
    EVP_CipherUpdate(context, out.data(), &a, input.data(), static_cast<int>(input.size()));
    const int ok = EVP_CipherFinal_ex(context, out.data() + a, &b);
    EVP_CIPHER_CTX_free(context);
    // The final step fails when deciphering finds bad padding or an incomplete last block. The
    // context is already freed here, so the throw does not leak it.
    if (ok != 1)
    {
        throw std::runtime_error("fixture does not decrypt");
    }
    out.resize(static_cast<size_t>(a + b));
    return out;
}

inline Bytes AesEncrypt(const Bytes& plain, std::string_view key = kShippedKey,
                        std::string_view iv = kShippedIv)
{
    return AesRun(true, plain, key, iv);
}

inline Bytes AesDecrypt(const Bytes& cipher, std::string_view key = kShippedKey,
                        std::string_view iv = kShippedIv)
{
    return AesRun(false, cipher, key, iv);
}

inline Bytes RawDeflate(const Bytes& data)
{
    z_stream s{};
    // Negative window bits give a bare deflate stream without the zlib header and checksum, as a
    // ZIP entry needs.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&s, static_cast<uLong>(data.size())));
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// The text form's envelope: [length][archive length][ZIP with the one deflated entry "binaryData"],
// written as the client writes it (version 2.0, no flags, 1980-01-01 00:00). `packed` replaces the
// deflate stream and `method` the compression method when a test needs a broken archive.
inline Bytes ZipEnvelope(const Bytes& data, std::optional<Bytes> packed = std::nullopt, uint16_t method = 8)
{
    const Bytes body = packed ? *packed : RawDeflate(data);
    // Checksum and unpacked size are taken from `data` even when `packed` replaces the stream.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    const std::string_view name = "binaryData";
    // The 26 bytes that the local header and the central directory entry have in common, so the
    // two cannot disagree.
    auto fields = [&](ByteBuilder& b)
    {
        b.LE(20, 2).LE(0, 2).LE(method, 2).LE(0, 2).LE(0x21, 2).LE(crc, 4);
        b.LE(body.size(), 4).LE(data.size(), 4).LE(name.size(), 2).LE(0, 2);
    };
    ByteBuilder zip;
    zip.LE(0x04034b50, 4);
    fields(zip);
    zip.Raw(name).Raw(body);
    // The directory starts after 30 header bytes, the 10-byte name and the body: at offset 45 for
    // a 5-byte body.
    const size_t central = zip.size();
    zip.LE(0x02014b50, 4).LE(20, 2);
    fields(zip);
    zip.LE(0, 2).LE(0, 2).LE(0, 2).LE(0, 4).LE(0, 4).Raw(name);
    const size_t centralSize = zip.size() - central;
    zip.LE(0x06054b50, 4).LE(0, 2).LE(0, 2).LE(1, 2).LE(1, 2).LE(centralSize, 4).LE(central, 4).LE(0, 2);
    return ByteBuilder()
        .I32(static_cast<int32_t>(data.size()))
        .I32(static_cast<int32_t>(zip.size()))
        .Raw(zip.bytes())
        .bytes();
}

inline Bytes ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as empty bytes, without an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // Opening truncates an older file, and the temporary stream closes at the end of the
    // statement, so a following read sees all the bytes.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    WriteFile(path, Bytes(text.begin(), text.end()));
}

inline Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace CorvaTest
