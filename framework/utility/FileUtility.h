#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

struct FileInfo
{
    std::string FullName;
    std::int64_t Length = 0;
    std::chrono::system_clock::time_point LastWriteTime;
};

// A whole-file read refused for the file's size: a std::runtime_error whose text names the file, its
// size and the cap, told apart by its type.
class FileTooLargeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// File digests, encoding detection and guarded file information, move and copy. A "file" is anything at
// the path that is not a folder. No state.
class FileUtility
{
public:
    // What the encoding detection answers; SystemDefault is the client's default code page. Nested, so
    // it never meets the shared codec's TextEncoding.
    enum class EncodeType
    {
        UTF8,
        UTF16BigEndian,
        UTF16LittleEndian,
        SystemDefault
    };

    // A hash of the path text that is the same in every run.
    static std::int32_t GetHash(std::string_view path);
    static std::optional<FileInfo> GetInfo(std::string_view path);
    // 0 when there is no file.
    static std::int64_t GetFileLength(std::string_view path);
    // Local time as "MM/dd/yyyy HH:mm:ss"; empty when there is no file.
    static std::string GetFileLastWriteTime(std::string_view path);
    // Nothing when there is no file at oldPath; throws std::filesystem::filesystem_error when newPath exists.
    static void MoveFile(std::string_view oldPath, std::string_view newPath);
    // Nothing when there is no file at oldPath; an existing newPath is replaced only with overwrite (else
    // filesystem_error). The copy is written beside newPath and renamed, so a failure keeps the old file.
    static void CopyFile(std::string_view oldPath, std::string_view newPath, bool overwrite);

    // MD5 as 32 lower-case hex digits. The file form answers "" when there is no file; errors come as
    // std::runtime_error with the message "GetMD5HashFromFile() fail,error:" and the cause.
    static std::string GetMD5HashFromFile(std::string_view fileName);
    static std::string GetMD5HashFromBytes(std::span<const std::uint8_t> retVal);
    static std::string GetMD5HashFromString(std::string_view text);

    // The deployment setting that caps whole-file reads, and its built-in value (256 MiB).
    static constexpr std::string_view MaxReadBytesKey = "file.read.max.bytes";
    static constexpr std::uint64_t DefaultMaxReadBytes = 256ull * 1024 * 1024;
    // The cap in force: the setting when it is a whole number of at least 1, else the default (logged).
    static std::uint64_t MaxReadBytes();
    // The file's bytes, or none when there is no file (or it is a folder). Throws std::runtime_error
    // when it exists but cannot be read, or is larger than MaxReadBytes (the text names the file, its
    // size and the cap). Nothing beyond the cap is ever held in memory.
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(std::string_view path);

    // Writes a temporary file with a fresh random name beside `path`, flushes it and renames it over, so
    // a failure keeps the old file and no other file is touched; throws std::runtime_error (also for an
    // empty path).
    static void ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes);

    // Reads the whole file (within MaxReadBytes); throws std::runtime_error when it cannot be read.
    static EncodeType GetFileEncodeType(std::string_view filename);
    static EncodeType GetBytesEncodeType(std::span<const std::uint8_t> datas);

private:
    static bool IsUTF8Bytes(std::span<const std::uint8_t> data);
};

} // namespace CorvaFramework
