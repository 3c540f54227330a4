#pragma once
// LZMA in the LZMA-alone layout (5 property bytes, the unpacked length as int64 LE, the stream
// without end marker; a length of all ones means unknown, the stream then ending in its end marker)
// through liblzma, and the uncompressed folder pack format (count, directory
// records of index, start, size, path length and UTF-8 path, then the data). Readers trust nothing:
// the LZMA output is capped (MaxBytes and the caller's cap) and grows only as data arrives; pack
// records are checked against the bytes before anything is written, and each path is confined to
// the output folder. Failures throw std::runtime_error.
// Shapes: Compress takes the bytes themselves rather than a stream (its length field is their length), and
// the packer and unpacker keep their file lists per call instead of in static fields, so calls share nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class LzmaCodeProgress
{
public:
    using ProgressDelegate = std::function<void(int64_t fileSize, int64_t processSize)>;
    explicit LzmaCodeProgress(ProgressDelegate del) : m_ProgressDelegate(std::move(del)) {}
    void SetProgress(int64_t, int64_t) {}
    void SetProgressPercent(int64_t fileSize, int64_t processSize)
    {
        if (m_ProgressDelegate)
        {
            m_ProgressDelegate(fileSize, processSize);
        }
    }

private:
    ProgressDelegate m_ProgressDelegate;
};

class LzmaUtility
{
public:
    static constexpr std::size_t MaxBytes = 256u * 1024u * 1024u;

    static std::vector<uint8_t> Compress(std::span<const uint8_t> input,
                                         LzmaCodeProgress* progress = nullptr);
    static std::vector<uint8_t> DeCompress(std::span<const uint8_t> datas,
                                           LzmaCodeProgress* progress = nullptr,
                                           std::size_t maxBytes = MaxBytes);
    // Output files are written through a temporary file and renamed.
    static void CompressFile(std::string_view inpath, std::string_view outpath,
                             LzmaCodeProgress* progress = nullptr);
    static void DeCompressFile(std::string_view inpath, std::string_view outpath,
                               LzmaCodeProgress* progress = nullptr);
};

struct LzmaPackFileData
{
    int32_t m_id = 0;
    int32_t m_StartPos = 0;
    int32_t m_Size = 0;
    int32_t m_PathLength = 0;
    std::string m_Path;
    std::vector<uint8_t> m_data;
};

class LzmaPackUtility
{
public:
    class Pack
    {
    public:
        // Files below the folder except ".meta", ".manifest" and files without an extension; paths
        // "/"-separated and beginning with "/", in name order.
        static void PackFolder(std::string_view folderpath, std::string_view upkfilepath,
                               LzmaCodeProgress* progress = nullptr);
    };
    class UnPack
    {
    public:
        static void DePackFile(std::string_view upkfilepath, std::string_view outputpath,
                               LzmaCodeProgress* progress = nullptr);
        static void DePack(std::span<const uint8_t> upkfilepath, std::string_view outputpath,
                           LzmaCodeProgress* progress = nullptr);
        // The directory of a pack, checked against its bytes (no data copied).
        static std::vector<LzmaPackFileData> ReadDirectory(std::span<const uint8_t> pack);
    };
};

} // namespace CorvaFramework
