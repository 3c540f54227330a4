/*
 * Answers questions about files by path, hashes and reads them, puts new content in place and
 * guesses a text encoding. CopyFile and ReplaceFile both fill a randomly named neighbour and then
 * rename it over the target, and MoveFile falls back on CopyFile when a rename cannot cross
 * devices. The MD5 forms feed one digest wrapper and give their errors a common shape; the file
 * form streams blocks and so has no size cap. Encoding detection loads the whole file through
 * ReadAllBytes, which enforces the cap. A missing file gives an empty value or no action, except
 * in GetFileEncodeType, which throws.
 */
#include "framework/utility/FileUtility.h"

#include "framework/crypto/CryptoUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/NumberText.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace CorvaFramework
{

namespace
{

bool FileExists(const fs::path& path)
{
    // The error-code overloads answer false instead of throwing, so a path that cannot be examined
    // counts as absent. Pipes and devices pass this test, unlike the one in ReadAllBytes.
    std::error_code error;
    return fs::exists(path, error) && !fs::is_directory(path, error);
}

// A fresh name beside the target for the file that is renamed over it when complete. It is random,
// so no file of the caller's (a source named like the target plus ".tmp") is ever overwritten.
fs::path PartialPath(std::string_view target)
{
    // For "a/b.bin" this gives "a/b.bin.", a random part and ".tmp". Staying in the target's
    // folder lets the final rename replace the target in one step instead of crossing devices.
    return fs::path(std::string(target) + "." + PathUtility::GetRandomFileName() + ".tmp");
}

[[noreturn]] void ThrowFileError(const char* what, const fs::path& from, const fs::path& to, std::errc code)
{
    throw fs::filesystem_error(what, from, to, std::make_error_code(code));
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Hands the file's content to `consume` block by block.
template <class F> void ReadBlocks(std::string_view path, F&& consume)
{
    // The view need not end in a zero byte, so fopen gets a std::string copy. The File owner
    // closes the handle even when consume throws.
    File file(std::fopen(std::string(path).c_str(), "rb"));
    if (!file)
    {
        throw std::runtime_error(std::string(path) + ": " + std::strerror(errno));
    }
    std::uint8_t block[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof(block), file.get())) > 0)
    {
        consume(block, got);
    }
    // fread returns 0 both at the end and on a failure; without this test a read error would pass
    // as a shorter file and yield a wrong digest.
    if (std::ferror(file.get()))
    {
        throw std::runtime_error(std::string(path) + ": read error");
    }
}

// atLeast adds "over " for a caller that knows only that the cap was passed, not the real size.
[[noreturn]] void ThrowTooLarge(std::string_view path, std::uint64_t size, std::uint64_t cap, bool atLeast)
{
    throw FileTooLargeError(std::string(path) + " is " + (atLeast ? "over " : "") +
                            Platform::Runtime::ToString(size) + " bytes, more than the " +
                            std::string(FileUtility::MaxReadBytesKey) + " limit of " +
                            Platform::Runtime::ToString(cap) + " bytes");
}

// The digest itself is the crypto utility's.
class Md5
{
public:
    void Update(const void* data, std::size_t size) { m_stream.Update(data, size); }
    std::string HexDigest() { return CryptoUtility::LowerHex(m_stream.Final()); }

private:
    CryptoUtility::Md5Stream m_stream;
};

// Runs digest and turns any std::exception into a std::runtime_error with the prefix before its
// text; the original exception type is lost.
template <class F> std::string WrapErrors(const char* prefix, F&& digest)
{
    try
    {
        return digest();
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error(std::string(prefix) + error.what());
    }
}

} // namespace

std::int32_t FileUtility::GetHash(std::string_view path)
{
    std::uint32_t hash = 0;
    for (char c : path)
    {
        // Unsigned arithmetic wraps modulo 2^32, so long paths are well defined. The cast keeps
        // bytes from 0x80 up positive whether or not char is signed. "ab" gives 97 * 31 + 98 =
        // 3105, and an empty path gives 0.
        hash = hash * 31 + static_cast<unsigned char>(c);
    }
    return static_cast<std::int32_t>(hash);
}

std::optional<FileInfo> FileUtility::GetInfo(std::string_view path)
{
    const fs::path file(path);
    if (!FileExists(file))
    {
        return std::nullopt;
    }
    FileInfo info;
    info.FullName = PathUtility::GetFullPath(path, false);
    // These overloads throw, so a file that disappears after the check above raises
    // filesystem_error rather than giving an empty answer.
    info.Length = static_cast<std::int64_t>(fs::file_size(file));
    // The file clock has its own epoch and may tick more finely than the system clock, so the time
    // is converted first and then cut to system clock ticks.
    info.LastWriteTime = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(fs::last_write_time(file)));
    return info;
}

std::int64_t FileUtility::GetFileLength(std::string_view path)
{
    const auto info = GetInfo(path);
    // An empty file also gives 0; a caller who must tell it from a missing one needs GetInfo.
    return info ? info->Length : 0;
}

std::string FileUtility::GetFileLastWriteTime(std::string_view path)
{
    const auto info = GetInfo(path);
    if (!info)
    {
        return {};
    }
    const std::time_t time = std::chrono::system_clock::to_time_t(info->LastWriteTime);
    std::tm local{};
    // localtime_r fills the caller's own structure, while localtime would share a static one
    // between threads.
    localtime_r(&time, &local);
    char text[32];
    // The text takes 19 characters and a terminator, which fit in 32; strftime returns the length
    // without the terminator.
    return std::string(text, std::strftime(text, sizeof(text), "%m/%d/%Y %H:%M:%S", &local));
}

void FileUtility::MoveFile(std::string_view oldPath, std::string_view newPath)
{
    const fs::path from(oldPath);
    const fs::path to(newPath);
    if (!FileExists(from))
    {
        return;
    }
    // A POSIX rename silently replaces an existing file, so the refusal has to be made here,
    // before the call.
    if (fs::exists(to))
    {
        ThrowFileError("MoveFile", from, to, std::errc::file_exists);
    }
    std::error_code error;
    fs::rename(from, to, error);
    if (error == std::errc::cross_device_link)
    {
        // A rename cannot cross file systems, so the content is copied instead. CopyFile throws on
        // failure, which means the source is removed only once the complete copy stands under its
        // new name.
        CopyFile(oldPath, newPath, false);
        fs::remove(from);
    }
    else if (error)
    {
        throw fs::filesystem_error("MoveFile", from, to, error);
    }
}

void FileUtility::CopyFile(std::string_view oldPath, std::string_view newPath, bool overwrite)
{
    const fs::path from(oldPath);
    const fs::path to(newPath);
    if (!FileExists(from))
    {
        return;
    }
    if (!overwrite && fs::exists(to))
    {
        ThrowFileError("CopyFile", from, to, std::errc::file_exists);
    }
    const fs::path partial = PartialPath(newPath);
    try
    {
        // The slow part works on the neighbour file, so an existing target stays untouched until
        // the rename.
        fs::copy_file(from, partial);
        fs::rename(partial, to);
    }
    catch (...)
    {
        std::error_code ignored;
        // The error-code form keeps a failed clean-up from replacing the exception that is about
        // to be rethrown.
        fs::remove(partial, ignored);
        throw;
    }
}

std::string FileUtility::GetMD5HashFromFile(std::string_view fileName)
{
    // Tested outside the wrapper, so a missing file gives an empty string while a file that fails
    // to open or read gives the prefixed error.
    if (!FileExists(fs::path(fileName)))
    {
        return {};
    }
    return WrapErrors("GetMD5HashFromFile() fail,error:",
                      [&]
                      {
                          Md5 md5;
                          ReadBlocks(fileName, [&](const std::uint8_t* data, std::size_t size)
                                     { md5.Update(data, size); });
                          return md5.HexDigest();
                      });
}

void FileUtility::ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes)
{
    const std::string target(path);
    // With an empty name the temporary file would land in the current folder and the rename would
    // have no target.
    if (target.empty())
    {
        throw std::runtime_error("cannot write a file without a name");
    }
    const fs::path temporary = PartialPath(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only when they are pushed out, so the flush must come before the
        // stream is tested. The enclosing block then closes the file before it is renamed.
        out.flush();
        if (!out)
        {
            // The stream keeps no reason of its own; the system's is in errno.
            const std::string reason = std::strerror(errno);
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw std::runtime_error("cannot write " + target + ": " + reason);
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error)
    {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw std::runtime_error("cannot replace " + target + ": " + error.message());
    }
}

std::string FileUtility::GetMD5HashFromBytes(std::span<const std::uint8_t> retVal)
{
    return WrapErrors("GetMD5HashFromBytes() fail,error:",
                      [&]
                      {
                          Md5 md5;
                          md5.Update(retVal.data(), retVal.size());
                          return md5.HexDigest();
                      });
}

std::string FileUtility::GetMD5HashFromString(std::string_view text)
{
    return WrapErrors("GetMD5HashFromString() fail,error:",
                      [&]
                      {
                          Md5 md5;
                          md5.Update(text.data(), text.size());
                          return md5.HexDigest();
                      });
}

std::uint64_t FileUtility::MaxReadBytes()
{
    return static_cast<std::uint64_t>(
        DeploymentSettings::GetPositive(MaxReadBytesKey, static_cast<int64_t>(DefaultMaxReadBytes)));
}

std::optional<std::vector<std::uint8_t>> FileUtility::ReadAllBytes(std::string_view path)
{
    const fs::path file(path);
    std::error_code error;
    // Any path that is not a regular file gives no bytes, and so does one whose status cannot be
    // read.
    if (!fs::is_regular_file(file, error))
    {
        return std::nullopt;
    }
    const std::uint64_t cap = MaxReadBytes();
    const std::uint64_t size = fs::file_size(file, error);
    if (error)
    {
        throw std::runtime_error("cannot read " + std::string(path) + ": " + error.message());
    }
    if (size > cap)
    {
        ThrowTooLarge(path, size, cap, false);
    }
    File handle(std::fopen(file.c_str(), "rb"));
    if (!handle)
    {
        throw std::runtime_error("cannot open " + std::string(path));
    }
    std::vector<std::uint8_t> bytes;
    // Reserving comes after the cap test, so a huge file cannot trigger a huge allocation.
    bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t block[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof(block), handle.get())) > 0)
    {
        // The file may have grown since its size was taken.
        if (bytes.size() + got > cap)
        {
            ThrowTooLarge(path, cap, cap, true);
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    if (std::ferror(handle.get()))
    {
        throw std::runtime_error("cannot read " + std::string(path));
    }
    return bytes;
}

FileUtility::EncodeType FileUtility::GetFileEncodeType(std::string_view filename)
{
    std::optional<std::vector<std::uint8_t>> bytes = ReadAllBytes(filename);
    if (!bytes)
    {
        throw std::runtime_error(std::string(filename) + ": no such file");
    }
    return GetBytesEncodeType(*bytes);
}

FileUtility::EncodeType FileUtility::GetBytesEncodeType(std::span<const std::uint8_t> datas)
{
    const auto startsWith = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c)
    { return datas.size() >= 3 && datas[0] == a && datas[1] == b && datas[2] == c; };
    // Valid UTF-8 is tried first, so plain ASCII and empty input answer UTF8. The mark test still
    // catches data that starts with EF BB BF but has bad bytes later. FE and FF never start a
    // UTF-8 sequence, so this step does not swallow the UTF-16 marks.
    if (IsUTF8Bytes(datas) || startsWith(0xEF, 0xBB, 0xBF))
    {
        return EncodeType::UTF8;
    }
    if (startsWith(0xFE, 0xFF, 0x00))
    {
        return EncodeType::UTF16BigEndian;
    }
    if (startsWith(0xFF, 0xFE, 0x41))
    {
        return EncodeType::UTF16LittleEndian;
    }
    return EncodeType::SystemDefault;
}

bool FileUtility::IsUTF8Bytes(std::span<const std::uint8_t> data)
{
    int pending = 1; // bytes still due in the current sequence, counting the next one
    for (const std::uint8_t byte : data)
    {
        if (pending == 1)
        {
            if (byte < 0x80)
            {
                continue;
            }
            // The leading one bits of a first byte give the sequence length. E2 82 AC has three,
            // so pending becomes 3, then 2, then 1, and the sequence is complete. A single one bit
            // marks a continuation byte with no lead, and seven or eight cannot start a sequence.
            const int ones = std::countl_one(byte);
            if (ones == 1 || ones >= 7)
            {
                return false;
            }
            pending = ones;
        }
        else
        {
            if ((byte & 0xC0) != 0x80)
            {
                return false;
            }
            --pending;
        }
    }
    // Anything above 1 means that the data ends inside a sequence.
    return pending == 1;
}

} // namespace CorvaFramework
