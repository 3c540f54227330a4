/*
 * Compresses and decompresses buffers through liblzma, and separately bundles folders into an
 * uncompressed pack format. The two formats share only the little-endian and file helpers. Input
 * files are read whole into memory, and compressed, decompressed or packed output is complete
 * before its file is replaced. Unpacking a pack checks its records in ReadDirectory, then confines
 * all the paths, and only then writes files one by one.
 */
#include "framework/utility/LzmaUtility.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include <lzma.h>

#include "framework/log/CDebug.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"

namespace fs = std::filesystem;

namespace CorvaFramework
{

namespace
{

constexpr size_t kHeaderSize = 13;
// Handed to the decoder, which refuses a stream whose dictionary would need more memory than this.
constexpr uint64_t kMemoryLimit = 256u * 1024u * 1024u;
// The pack format copies file data in pieces of this size, reporting progress after each.
constexpr size_t kPiece = 1024;

// Appends the low byte first whatever the machine's byte order: 0x00800000 goes out as 00 00 80
// 00.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Reads up to 8 bytes, low byte first. The caller must have checked that at + width lies within
// `bytes`.
uint64_t GetLe(std::span<const uint8_t> bytes, size_t at, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
    {
        // Widened before the shift, because a byte promotes only to int and the shift reaches 56
        // bits for an 8-byte field.
        value |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

// Frees the coder's memory on every way out, the throws included. LZMA_STREAM_INIT leaves a state
// that lzma_end accepts even when no coder was started.
struct Stream
{
    lzma_stream s = LZMA_STREAM_INIT;
    ~Stream() { lzma_end(&s); }
};

// Turns a failed read into an exception, so callers can use the result without a check.
std::vector<uint8_t> ReadWhole(std::string_view path)
{
    auto bytes = FileUtility::ReadAllBytes(path);
    if (!bytes)
    {
        throw std::runtime_error(std::string(path) + ": cannot be read");
    }
    return std::move(*bytes);
}

void ReplaceFile(const fs::path& target, std::span<const uint8_t> bytes)
{
    FileUtility::ReplaceFile(target.string(), bytes);
}

// Writes the file through a fresh temporary beside it in pieces of at most kPiece bytes, calling
// `written` with each piece's size once the piece is out; a failure keeps the old file.
void ReplaceFileInPieces(const fs::path& target, std::span<const uint8_t> bytes,
                         const std::function<void(size_t)>& written)
{
    // Beside the target, so that the rename stays within one folder; the random part keeps
    // parallel writers apart.
    const fs::path temporary = target.string() + "." + PathUtility::GetRandomFileName() + ".tmp";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Empty `bytes` skip the loop and still yield an empty file; a failed open skips it too
        // and is caught by the check below.
        for (size_t at = 0; out && at < bytes.size(); at += kPiece)
        {
            const size_t n = std::min(kPiece, bytes.size() - at);
            out.write(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::streamsize>(n));
            if (out)
            {
                written(n);
            }
        }
        out.flush();
        if (!out)
        {
            out.close();
            fs::remove(temporary, error);
            throw std::runtime_error("cannot write " + target.string());
        }
    }
    // The scope above has closed the stream by now, so the complete file takes the old one's
    // place.
    fs::rename(temporary, target, error);
    if (error)
    {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw std::runtime_error("cannot replace " + target.string() + ": " + error.message());
    }
}

} // namespace

// Writes the 13-byte header by hand and lets the raw encoder fill in the stream behind it, since a
// raw encoder writes no header of its own.
std::vector<uint8_t> LzmaUtility::Compress(std::span<const uint8_t> input, LzmaCodeProgress*)
{
    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT))
    {
        throw std::runtime_error("LZMA preset unavailable");
    }
    options.ext_flags = 0; // no end marker: the header carries the length
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Stream stream;
    if (lzma_raw_encoder(&stream.s, filters) != LZMA_OK)
    {
        throw std::runtime_error("LZMA encoder cannot start");
    }
    std::vector<uint8_t> out;
    // Three coder settings packed into one byte: the default preset's lc 3, lp 0 and pb 2 give (2
    // * 5 + 0) * 9 + 3 = 93.
    out.push_back(static_cast<uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc));
    Put32(out, options.dict_size);
    Put32(out, static_cast<uint32_t>(input.size()));
    Put32(out, static_cast<uint32_t>(static_cast<uint64_t>(input.size()) >> 32));
    // A first guess with room for data that does not shrink: 1000 input bytes give 13 + 1000 + 500
    // + 1024 = 2537.
    out.resize(kHeaderSize + input.size() + input.size() / 2 + 1024);
    stream.s.next_in = input.data();
    stream.s.avail_in = input.size();
    stream.s.next_out = out.data() + kHeaderSize;
    stream.s.avail_out = out.size() - kHeaderSize;
    lzma_ret result = LZMA_OK;
    while ((result = lzma_code(&stream.s, LZMA_FINISH)) == LZMA_OK)
    {
        const size_t used = out.size() - stream.s.avail_out;
        out.resize(out.size() * 2);
        // The resize may have moved the buffer, so the pointer is set anew behind the bytes
        // already used, header included.
        stream.s.next_out = out.data() + used;
        stream.s.avail_out = out.size() - used;
    }
    if (result != LZMA_STREAM_END)
    {
        throw std::runtime_error("LZMA encoding failed");
    }
    out.resize(out.size() - stream.s.avail_out);
    return out;
}

// Feeds the whole input, header included, to the decoder, but reads the length itself first to
// bound the output. The checks after the loop go from specific causes to the general one, so their
// order decides which message the caller sees.
std::vector<uint8_t> LzmaUtility::DeCompress(std::span<const uint8_t> datas, LzmaCodeProgress*,
                                             std::size_t maxBytes)
{
    if (datas.size() < kHeaderSize)
    {
        throw std::runtime_error("LZMA data shorter than its header");
    }
    const uint64_t length = GetLe(datas, 5, 8);
    // All ones is the layout's "unknown": the stream then runs to its end marker.
    const bool unknownLength = length == UINT64_MAX;
    const uint64_t cap = std::min(maxBytes, MaxBytes);
    if (!unknownLength && length > cap)
    {
        throw std::runtime_error("LZMA data claims more than the cap allows");
    }
    Stream stream;
    if (lzma_alone_decoder(&stream.s, kMemoryLimit) != LZMA_OK)
    {
        throw std::runtime_error("LZMA decoder cannot start");
    }
    // The output grows as data arrives, never to the claimed length up front; one byte of slack lets
    // the decoder see its end.
    const uint64_t room = (unknownLength ? cap : length) + 1;
    // For a claimed 200000 bytes, room is 200001 and the buffer grows from 65536 to 131072 to
    // 200001.
    std::vector<uint8_t> out(std::min<uint64_t>(room, 64 * 1024));
    stream.s.next_in = datas.data();
    stream.s.avail_in = datas.size();
    stream.s.next_out = out.data();
    stream.s.avail_out = out.size();
    lzma_ret result = LZMA_OK;
    while ((result = lzma_code(&stream.s, LZMA_FINISH)) == LZMA_OK)
    {
        if (stream.s.avail_out != 0)
        {
            continue; // the next call ends the stream or reports that the input ran out
        }
        if (out.size() >= room)
        {
            // `result` is still LZMA_OK here, which the checks below turn into an error for either
            // kind of length.
            break; // more output than claimed or allowed
        }
        const size_t used = out.size();
        out.resize(std::min<uint64_t>(room, out.size() * 2));
        stream.s.next_out = out.data() + used;
        stream.s.avail_out = out.size() - used;
    }
    const uint64_t produced = stream.s.total_out;
    if (result == LZMA_MEMLIMIT_ERROR)
    {
        throw std::runtime_error("LZMA dictionary beyond the memory cap");
    }
    if (unknownLength && produced > cap)
    {
        throw std::runtime_error("LZMA data decodes to more than the cap allows");
    }
    if (result == LZMA_BUF_ERROR)
    {
        throw std::runtime_error("truncated LZMA data: the input ends before the stream does");
    }
    if (result != LZMA_STREAM_END || (!unknownLength && produced != length))
    {
        throw std::runtime_error("damaged LZMA data");
    }
    out.resize(produced);
    return out;
}

// The input is read and compressed before `outpath` is touched, so a failure there leaves an
// existing output as it was.
void LzmaUtility::CompressFile(std::string_view inpath, std::string_view outpath, LzmaCodeProgress* progress)
{
    ReplaceFile(fs::path(outpath), Compress(ReadWhole(inpath), progress));
}

void LzmaUtility::DeCompressFile(std::string_view inpath, std::string_view outpath,
                                 LzmaCodeProgress* progress)
{
    ReplaceFile(fs::path(outpath), DeCompress(ReadWhole(inpath), progress));
}

// Works in two passes, because a file's start position depends on the length of the whole
// directory. With "/a.txt" of 10 bytes and "/b.txt" of 20, the directory takes 4 + 22 + 22 = 48
// bytes, the data start at 48 and 58, and the pack ends at 78.
void LzmaPackUtility::Pack::PackFolder(std::string_view folderpath, std::string_view upkfilepath,
                                       LzmaCodeProgress* progress)
{
    CDebug::Log("遍历文件夹 " + std::string(folderpath));
    const fs::path root = fs::absolute(fs::path(folderpath)).lexically_normal();
    std::vector<fs::path> paths;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        const std::string ext = it->path().extension().string();
        // std::filesystem sees no extension in a name like ".gitignore", so such files are left
        // out as well.
        if (it->is_regular_file() && !ext.empty() && ext != ".meta" &&
            ext != ".manifest")
        {
            paths.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order; sorting makes ids and layout repeatable for the same
    // folder.
    std::sort(paths.begin(), paths.end());
    std::vector<LzmaPackFileData> files;
    int64_t total = 0;
    int64_t directory = 4;
    for (const fs::path& path : paths)
    {
        LzmaPackFileData file;
        file.m_id = static_cast<int32_t>(files.size());
        file.m_data = ReadWhole(path.string());
        file.m_Path = "/" + path.lexically_relative(root).generic_string();
        file.m_PathLength = static_cast<int32_t>(file.m_Path.size());
        file.m_Size = static_cast<int32_t>(file.m_data.size());
        total += file.m_Size;
        directory += 16 + file.m_PathLength;
        if (total + directory > INT32_MAX)
        {
            throw std::runtime_error("pack beyond 2 GiB");
        }
        files.push_back(std::move(file));
    }
    CDebug::Log("文件数量 : " + std::to_string(files.size()) + "文件总大小 : " + std::to_string(total));
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(files.size()));
    int64_t start = directory;
    for (LzmaPackFileData& file : files)
    {
        // Data is laid out in record order without gaps, so each start is the previous start plus
        // that file's size. The copy loop below must keep the same order.
        file.m_StartPos = static_cast<int32_t>(start);
        start += file.m_Size;
        Put32(out, static_cast<uint32_t>(file.m_id));
        Put32(out, static_cast<uint32_t>(file.m_StartPos));
        Put32(out, static_cast<uint32_t>(file.m_Size));
        Put32(out, static_cast<uint32_t>(file.m_PathLength));
        out.insert(out.end(), file.m_Path.begin(), file.m_Path.end());
    }
    int64_t written = 0;
    for (const LzmaPackFileData& file : files)
    {
        for (size_t at = 0; at < file.m_data.size(); at += kPiece)
        {
            const size_t n = std::min(kPiece, file.m_data.size() - at);
            out.insert(out.end(), file.m_data.begin() + static_cast<std::ptrdiff_t>(at),
                       file.m_data.begin() + static_cast<std::ptrdiff_t>(at + n));
            // Counts bytes copied into memory; the pack itself is written only after the last
            // report. A lone file of 2500 bytes reports at 1024, 2048 and 2500.
            written += static_cast<int64_t>(n);
            if (progress != nullptr)
            {
                progress->SetProgressPercent(total, written);
            }
        }
    }
    ReplaceFile(fs::path(upkfilepath), out);
}

// Walks the records with `at` never beyond pack.size(), which keeps the subtractions in its checks
// from wrapping. Fills every field but m_data, which stays empty.
std::vector<LzmaPackFileData> LzmaPackUtility::UnPack::ReadDirectory(std::span<const uint8_t> pack)
{
    if (pack.size() < 4)
    {
        throw std::runtime_error("pack shorter than its count");
    }
    const uint64_t count = GetLe(pack, 0, 4);
    // Bounds the count before reserve allocates for it: a 78-byte pack can hold at most (78 - 4) /
    // 16 = 4 records.
    if (count > (pack.size() - 4) / 16)
    {
        throw std::runtime_error("pack count beyond its bytes");
    }
    std::vector<LzmaPackFileData> files;
    files.reserve(count);
    std::map<int32_t, bool> seen;
    size_t at = 4;
    for (uint64_t i = 0; i < count; ++i)
    {
        if (pack.size() - at < 16)
        {
            throw std::runtime_error("pack record beyond its bytes");
        }
        LzmaPackFileData file;
        file.m_id = static_cast<int32_t>(GetLe(pack, at, 4));
        file.m_StartPos = static_cast<int32_t>(GetLe(pack, at + 4, 4));
        file.m_Size = static_cast<int32_t>(GetLe(pack, at + 8, 4));
        file.m_PathLength = static_cast<int32_t>(GetLe(pack, at + 12, 4));
        at += 16;
        if (file.m_PathLength < 0 || static_cast<size_t>(file.m_PathLength) > pack.size() - at)
        {
            throw std::runtime_error("pack path beyond its bytes");
        }
        file.m_Path.assign(reinterpret_cast<const char*>(pack.data() + at),
                           static_cast<size_t>(file.m_PathLength));
        at += static_cast<size_t>(file.m_PathLength);
        // Compares by subtraction, so start plus size is never formed and cannot overflow. A start
        // equal to the pack's size passes with size 0, as an empty last file has it.
        if (file.m_StartPos < 0 || file.m_Size < 0 || static_cast<size_t>(file.m_StartPos) > pack.size() ||
            static_cast<size_t>(file.m_Size) > pack.size() - static_cast<size_t>(file.m_StartPos))
        {
            throw std::runtime_error("pack data of \"" + file.m_Path.substr(0, 64) + "\" beyond its bytes");
        }
        if (!seen.emplace(file.m_id, true).second)
        {
            throw std::runtime_error("pack index given twice");
        }
        files.push_back(std::move(file));
    }
    return files;
}

void LzmaPackUtility::UnPack::DePackFile(std::string_view upkfilepath, std::string_view outputpath,
                                         LzmaCodeProgress* progress)
{
    DePack(ReadWhole(upkfilepath), outputpath, progress);
}

// Takes the pack's bytes themselves in `upkfilepath`. All targets are resolved before the first
// file is written, so a refused path stops the call with nothing unpacked; a later write failure
// leaves the files already unpacked in place.
void LzmaPackUtility::UnPack::DePack(std::span<const uint8_t> upkfilepath, std::string_view outputpath,
                                     LzmaCodeProgress* progress)
{
    const std::vector<LzmaPackFileData> files = ReadDirectory(upkfilepath);
    CDebug::Log("filecount=" + std::to_string(files.size()));
    // Stored paths begin with "/": that is the format's separator after the output folder, not a root.
    std::vector<std::string> targets;
    int64_t total = 0;
    for (const LzmaPackFileData& file : files)
    {
        std::string_view path = file.m_Path;
        if (!path.empty() && path.front() == '/')
        {
            path.remove_prefix(1);
        }
        std::string why;
        auto target = PathConfinement::Confine(outputpath, path, &why);
        if (!target)
        {
            throw std::runtime_error("pack path \"" + file.m_Path.substr(0, 64) + "\" refused: " + why);
        }
        targets.push_back(std::move(*target));
        total += file.m_Size;
    }
    int64_t written = 0;
    for (size_t i = 0; i < files.size(); ++i)
    {
        const fs::path target(targets[i]);
        fs::create_directories(target.parent_path());
        ReplaceFileInPieces(target,
                            upkfilepath.subspan(static_cast<size_t>(files[i].m_StartPos),
                                                static_cast<size_t>(files[i].m_Size)),
                            [&](size_t piece)
                            {
                                // Runs on across the files, so progress is measured against the
                                // whole pack's total.
                                written += static_cast<int64_t>(piece);
                                if (progress != nullptr)
                                {
                                    progress->SetProgressPercent(total, written);
                                }
                            });
    }
}

} // namespace CorvaFramework
