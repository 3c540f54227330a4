#pragma once
// Zip archives and zlib streams over the one zip reader (ZipArchive). Every inflation is capped: the
// in-memory forms at MaxBytes, the zlib stream at the cap given. Folder unpacking confines each entry
// name to the target folder, checks the whole archive first, unpacks into a fresh temporary folder
// beside the target and only then moves the files into place, so a damaged archive writes nothing
// (a package half unpacked would leave its first files new beside old ones that no longer fit them).
// In-memory forms throw std::runtime_error on damaged input; folder forms answer the error's text.
// The zlib stream form keeps no static scratch buffer (DeCompressionData): it runs on several threads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class GZipUtility
{
public:
    static constexpr std::size_t MaxBytes = 256u * 1024u * 1024u;
    static constexpr std::size_t MaxStreamBytes = 64u * 1024u * 1024u;
    static constexpr std::string_view EntryName = "binaryData";

    // A zip archive with one entry "binaryData" (deflate level 6).
    static std::vector<uint8_t> Compression(std::span<const uint8_t> binary);
    static std::vector<uint8_t> CompressionGZip(std::span<const uint8_t> binary);
    // Every entry's data in entry order; len 0 gives nothing without reading.
    static std::vector<uint8_t> DeCompression(std::span<const uint8_t> binary, int32_t len);
    static std::vector<uint8_t> DeCompressionGZip(std::span<const uint8_t> binary, int32_t len);
    // Unpacked length (int32 LE), archive length n (int32 LE), the n-byte archive.
    static std::vector<uint8_t> ZipBytes(std::span<const uint8_t> byteArray);
    static std::vector<uint8_t> UnZipBytes(std::span<const uint8_t> data);
    // A zlib stream inflated to its end, at most maxBytes.
    static std::vector<uint8_t> DeCompression(std::span<const uint8_t> binary,
                                              std::size_t maxBytes = MaxStreamBytes);

    // Writes the folder tree's files (names relative to the folder, "/" separated; links not followed)
    // to strZip through a temporary file. Throws on failure. A name is never the file's full path: an
    // absolute entry name is refused by standard readers, or unpacked outside their folder.
    static void CompressionFileOrDir(std::string_view strFile, std::string_view strZip);
    // " " when every entry is in place, else the error's text. The file's path is trimmed of white space.
    static std::string DeCompressionFileOrDir(std::string_view TargetFile, std::string_view fileDir);
    static std::string DeCompressionFileOrDirFromBytes(std::span<const uint8_t> TargetFileData,
                                                       std::string_view fileDir);
};

} // namespace CorvaFramework
