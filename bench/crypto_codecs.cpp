// AES decryption through the crypto utility against OpenSSL's EVP calls on the same bytes, and zip
// inflation through the zip reader against zlib's raw inflate of the same entry, and code page 936
// encoding through the text encoding against a flat reverse table built here from the C library's
// converter.
#include "framework/crypto/CryptoUtility.h"
#include "framework/text/TextEncoding.h"
#include "framework/utility/ZipArchive.h"

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace
{

using CorvaFramework::CryptoUtility;
using CorvaFramework::ZipArchive;

// Bytes are the same on every run: a linear congruential generator with a fixed seed picks each
// one from a 16-character string. The first step gives state 3554416254, whose upper half 54236
// leaves 12 modulo 16, so the first byte is 'x'.
std::vector<uint8_t> Plain(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (auto& b : bytes)
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The pick uses the
        // bits from 16 up, because the low bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>("table row text, "[(state >> 16) % 16]);
    }
    return bytes;
}

void AesDecrypt(benchmark::State& state)
{
    const auto cipher = CryptoUtility::AESEncryptData(Plain(static_cast<size_t>(state.range(0))), "key", "iv");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CryptoUtility::AESDecryptData(cipher, "key", "iv"));
    }
    // Counts plain bytes, as the baseline does, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void AesDecrypt_Baseline(benchmark::State& state)
{
    const auto cipher = CryptoUtility::AESEncryptData(Plain(static_cast<size_t>(state.range(0))), "key", "iv");
    // An MD5 digest is 16 bytes, exactly an AES-128 key or a CBC initialisation vector. The
    // lengths 3 and 2 leave out the literals' terminating zeros.
    const auto key = CryptoUtility::Md5(std::span(reinterpret_cast<const uint8_t*>("key"), 3));
    const auto iv = CryptoUtility::Md5(std::span(reinterpret_cast<const uint8_t*>("iv"), 2));
    for (auto _ : state)
    {
        // The same work done directly: both digests, a context, the whole buffer.
        const auto k = CryptoUtility::Md5(std::span(reinterpret_cast<const uint8_t*>("key"), 3));
        const auto v = CryptoUtility::Md5(std::span(reinterpret_cast<const uint8_t*>("iv"), 2));
        // These digests equal the ones made before the loop, which the decryption uses;
        // DoNotOptimize keeps the compiler from dropping their cost.
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(v);
        // EVP_DecryptUpdate may write up to one 16-byte block more than it is given, hence the
        // spare room.
        std::vector<uint8_t> out(cipher.size() + 16);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0;
        int last = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
        EVP_DecryptUpdate(ctx, out.data(), &n, cipher.data(), static_cast<int>(cipher.size()));
        // The update holds back the last block until this call strips its padding, so the text's
        // length is n + last. A 4096-byte text padded to 4112 gives n = 4096 and last = 0.
        EVP_DecryptFinal_ex(ctx, out.data() + n, &last);
        EVP_CIPHER_CTX_free(ctx);
        out.resize(static_cast<size_t>(n + last));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

std::vector<uint8_t> OneEntryZip(size_t size)
{
    // The 10-letter name is part of the layout: ZipInflate_Baseline finds the packed data at 30 +
    // 10 = 40, so a name of another length means changing that offset too.
    const ZipArchive::Entry entry{"binaryData", Plain(size)};
    return ZipArchive::Write(std::span(&entry, 1));
}

void ZipInflate(benchmark::State& state)
{
    const auto zip = OneEntryZip(static_cast<size_t>(state.range(0)));
    std::string error;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ZipArchive::Read(zip, error));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void ZipInflate_Baseline(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    const auto zip = OneEntryZip(size);
    // The raw deflate data sits after the 30-byte local header and the 10-byte name.
    const size_t packed = zip[18] | zip[19] << 8 | zip[20] << 16 | static_cast<size_t>(zip[21]) << 24;
    for (auto _ : state)
    {
        std::vector<uint8_t> out(size);
        z_stream stream{};
        // Negative window bits select raw deflate, as a zip entry carries no zlib header or
        // trailer.
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = const_cast<Bytef*>(zip.data() + 40);
        stream.avail_in = static_cast<uInt>(packed);
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        // One call with Z_FINISH is enough because the whole input is present and the output
        // buffer has the entry's full size.
        inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        // The checksum over the inflated bytes is part of the timed work.
        benchmark::DoNotOptimize(crc32(0L, out.data(), static_cast<uInt>(out.size())));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Chat lines: Chinese with some ASCII, repeated to the argument's length in bytes.
std::string ChatText(size_t size)
{
    const std::string line = "\u4ECA\u665A\u4E00\u8D77\u7EC4\u961F\u5417? team 3, \u80CC\u5305\u5DF2\u6EE1\uFF01 ";
    std::string text;
    // Whole lines are added, so no character is cut, and the text may exceed the size asked for. A
    // line is 47 bytes in UTF-8: 64 gives 94 bytes and 4096 gives 4136, which is why the rates use
    // text.size().
    while (text.size() < size)
    {
        text += line;
    }
    return text;
}

void BM_GbkEncode(benchmark::State& state)
{
    const std::string text = ChatText(static_cast<size_t>(state.range(0)));
    const auto& gbk = CorvaFramework::TextEncoding::GBK();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(gbk.GetBytes(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Code page 936 bytes of every character of the basic plane, asked of the converter one by one:
// high byte 0 for a single byte, 0 for none.
std::vector<uint16_t> FlatReverseTable()
{
    std::vector<uint16_t> table(0x10000);
    const iconv_t cd = iconv_open("CP936", "UTF-8");
    for (uint32_t cp = 1; cp < 0x10000; ++cp)
    {
        // Surrogates are not characters and have no valid UTF-8 form, so their entries stay 0.
        if (cp >= 0xD800 && cp < 0xE000)
        {
            continue;
        }
        char in[3];
        size_t n = 1;
        if (cp < 0x80)
        {
            in[0] = static_cast<char>(cp);
        }
        else if (cp < 0x800)
        {
            in[0] = static_cast<char>(0xC0 | cp >> 6);
            in[1] = static_cast<char>(0x80 | (cp & 0x3F));
            n = 2;
        }
        else
        {
            // U+4ECA, for example, becomes E4 BB 8A.
            in[0] = static_cast<char>(0xE0 | cp >> 12);
            in[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            in[2] = static_cast<char>(0x80 | (cp & 0x3F));
            n = 3;
        }
        unsigned char out[4];
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = n, outLeft = sizeof(out);
        // Null arguments return the converter to its initial state, so one character's conversion
        // cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A character the code page lacks makes the call fail and keeps its entry at 0. The call
        // also advances the pointers and reduces the counts, so they are set afresh for each
        // character.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
        {
            const size_t used = sizeof(out) - outLeft;
            // Two bytes are stored lead byte first: U+4ECA converts to BD F1 and is kept as
            // 0xBDF1.
            table[cp] = static_cast<uint16_t>(used == 1 ? out[0] : out[0] << 8 | out[1]);
        }
    }
    iconv_close(cd);
    return table;
}

// The floor: well-formed text (as the benchmark's is) read character by character through the table.
void BM_GbkEncode_Baseline(benchmark::State& state)
{
    const std::string text = ChatText(static_cast<size_t>(state.range(0)));
    const std::vector<uint16_t> table = FlatReverseTable();
    for (auto _ : state)
    {
        // The text's size is always enough room: one byte yields one, and two or three yield at
        // most two. The allocation is timed with the encoding.
        std::vector<uint8_t> out(text.size());
        const auto* p = reinterpret_cast<const uint8_t*>(text.data());
        const auto* end = p + text.size();
        uint8_t* o = out.data();
        while (p < end)
        {
            uint32_t cp = *p;
            // ASCII is copied without a lookup, so the table's empty entry for character 0 is
            // never read.
            if (cp < 0x80)
            {
                *o++ = *p++;
                continue;
            }
            // Lead bytes from 0xE0 up are read as three-byte sequences. ChatText holds nothing
            // beyond the basic plane, so four-byte sequences do not occur.
            if (cp < 0xE0)
            {
                cp = (cp & 0x1F) << 6 | (p[1] & 0x3F);
                p += 2;
            }
            else
            {
                cp = (cp & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                p += 3;
            }
            const uint16_t bytes = table[cp];
            // Only two-byte codes have a high byte to write first; the low byte follows, or '?'
            // when the entry is 0.
            if (bytes > 0xFF)
            {
                *o++ = static_cast<uint8_t>(bytes >> 8);
            }
            *o++ = bytes == 0 ? '?' : static_cast<uint8_t>(bytes);
        }
        out.resize(static_cast<size_t>(o - out.data()));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

} // namespace

// The argument is the plain size that range(0) returns, here 4 KiB and 1 MiB. Each baseline must
// take the same arguments as its partner to be comparable.
BENCHMARK(AesDecrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(AesDecrypt_Baseline)->Arg(4096)->Arg(1 << 20);
BENCHMARK(ZipInflate)->Arg(4096)->Arg(1 << 20);
BENCHMARK(ZipInflate_Baseline)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_GbkEncode)->Arg(64)->Arg(4096);
BENCHMARK(BM_GbkEncode_Baseline)->Arg(64)->Arg(4096);
