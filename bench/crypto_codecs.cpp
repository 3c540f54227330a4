// AES decryption through the crypto utility against OpenSSL's EVP calls on the same bytes, and zip
// inflation through the zip reader against zlib's raw inflate of the same entry.
#include "framework/crypto/CryptoUtility.h"
#include "framework/utility/ZipArchive.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <zlib.h>

#include <vector>

namespace
{

using CorvaFramework::CryptoUtility;
using CorvaFramework::ZipArchive;

std::vector<uint8_t> Plain(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (auto& b : bytes)
    {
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
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void AesDecrypt_Baseline(benchmark::State& state)
{
    const auto cipher = CryptoUtility::AESEncryptData(Plain(static_cast<size_t>(state.range(0))), "key", "iv");
    const auto key = CryptoUtility::Md5(std::span(reinterpret_cast<const uint8_t*>("key"), 3));
    const auto iv = CryptoUtility::Md5(std::span(reinterpret_cast<const uint8_t*>("iv"), 2));
    for (auto _ : state)
    {
        // The same work done directly: both digests, a context, the whole buffer.
        const auto k = CryptoUtility::Md5(std::span(reinterpret_cast<const uint8_t*>("key"), 3));
        const auto v = CryptoUtility::Md5(std::span(reinterpret_cast<const uint8_t*>("iv"), 2));
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(v);
        std::vector<uint8_t> out(cipher.size() + 16);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0;
        int last = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
        EVP_DecryptUpdate(ctx, out.data(), &n, cipher.data(), static_cast<int>(cipher.size()));
        EVP_DecryptFinal_ex(ctx, out.data() + n, &last);
        EVP_CIPHER_CTX_free(ctx);
        out.resize(static_cast<size_t>(n + last));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

std::vector<uint8_t> OneEntryZip(size_t size)
{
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
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = const_cast<Bytef*>(zip.data() + 40);
        stream.avail_in = static_cast<uInt>(packed);
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        benchmark::DoNotOptimize(crc32(0L, out.data(), static_cast<uInt>(out.size())));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(AesDecrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(AesDecrypt_Baseline)->Arg(4096)->Arg(1 << 20);
BENCHMARK(ZipInflate)->Arg(4096)->Arg(1 << 20);
BENCHMARK(ZipInflate_Baseline)->Arg(4096)->Arg(1 << 20);
