/*
 * Packs bytes or folder trees into zip archives and unpacks them again, and inflates plain zlib
 * streams. ZipBytes and UnZipBytes put an eight-byte length header around the one-entry archive
 * that Compression makes, and the zip readers share ReadEntries, which turns a failed read into an
 * exception. Folder unpacking runs in strict order: read the archive, check the names, stage the
 * files in a temporary folder, then rename them into place. The folder unpackers catch exceptions
 * and return the text, while the other functions let them through.
 */
#include "framework/utility/GZipUtility.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>
#include <zlib.h>

#include "framework/text/Utf16.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/ZipArchive.h"

namespace fs = std::filesystem;

namespace CorvaFramework
{

namespace
{

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        // Lowest byte first whatever the host's byte order: 258 is written as 02 01 00 00.
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

int32_t Get32(std::span<const uint8_t> bytes, size_t at)
{
    // The caller must ensure that four bytes exist from at onwards. The bytes are widened to
    // unsigned before shifting, so a top byte of 0x80 or more gives a negative result without
    // shifting into a sign bit.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                                static_cast<uint32_t>(bytes[at + 2]) << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

std::vector<ZipArchive::Entry> ReadEntries(std::span<const uint8_t> zip)
{
    std::string error;
    auto entries = ZipArchive::Read(zip, error, GZipUtility::MaxBytes);
    if (!entries)
    {
        throw std::runtime_error("damaged zip archive: " + error);
    }
    return std::move(*entries);
}

// Removes the temporary folder on every way out.
struct TempFolder
{
    fs::path path;
    ~TempFolder()
    {
        // A destructor must not throw, least of all while another exception is passing through, so
        // removal errors are dropped.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

void WriteFile(const fs::path& path, std::span<const uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the test, because a full disk may show only when the buffer is written out.
    out.flush();
    if (!out)
    {
        throw std::runtime_error(path.string() + ": cannot be written");
    }
}

} // namespace

std::vector<uint8_t> GZipUtility::Compression(std::span<const uint8_t> binary)
{
    const ZipArchive::Entry entry{std::string(EntryName), std::vector<uint8_t>(binary.begin(), binary.end())};
    return ZipArchive::Write(std::span(&entry, 1), 6);
}

std::vector<uint8_t> GZipUtility::CompressionGZip(std::span<const uint8_t> binary)
{
    // The result is the same zip archive, not a gzip stream.
    return Compression(binary);
}

std::vector<uint8_t> GZipUtility::DeCompression(std::span<const uint8_t> binary, int32_t len)
{
    // len is tested only for zero; the size of the result comes from the entries themselves.
    if (len == 0)
    {
        return {};
    }
    std::vector<uint8_t> out;
    for (auto& entry : ReadEntries(binary))
    {
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

std::vector<uint8_t> GZipUtility::DeCompressionGZip(std::span<const uint8_t> binary, int32_t len)
{
    // The type of len selects the overload: an int32_t reaches the zip reader, while a std::size_t
    // would select the zlib inflater.
    return DeCompression(binary, len);
}

std::vector<uint8_t> GZipUtility::ZipBytes(std::span<const uint8_t> byteArray)
{
    // Capped as UnZipBytes is (against hostile inflation): a larger packing could not be read back, and
    // the stored data it holds would be lost at the next load.
    if (byteArray.size() > MaxBytes)
    {
        throw std::length_error("too large to zip");
    }
    const std::vector<uint8_t> zip = Compression(byteArray);
    std::vector<uint8_t> out;
    out.reserve(8 + zip.size());
    // The cap above keeps this length within a signed 32-bit field. Five input bytes with an
    // archive of n bytes give 5, then n, then the archive, 8 + n bytes in all.
    Put32(out, static_cast<uint32_t>(byteArray.size()));
    Put32(out, static_cast<uint32_t>(zip.size()));
    out.insert(out.end(), zip.begin(), zip.end());
    return out;
}

std::vector<uint8_t> GZipUtility::UnZipBytes(std::span<const uint8_t> data)
{
    // Both header fields must be present before they are read, and the subtraction below would
    // wrap around on shorter data.
    if (data.size() < 8)
    {
        throw std::runtime_error("damaged zip archive: no archive length");
    }
    const int32_t unpacked = Get32(data, 0);
    const int32_t archive = Get32(data, 4);
    // The sign is tested first, since a negative length would turn into a huge size_t. With 20
    // bytes of data the archive may take at most 12; bytes after it are ignored.
    if (archive < 0 || static_cast<size_t>(archive) > data.size() - 8)
    {
        throw std::runtime_error("damaged zip archive: archive length outside the data");
    }
    return DeCompressionGZip(data.subspan(8, static_cast<size_t>(archive)), unpacked);
}

std::vector<uint8_t> GZipUtility::DeCompression(std::span<const uint8_t> binary, std::size_t maxBytes)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
    {
        throw std::runtime_error("inflate cannot start");
    }
    stream.next_in = const_cast<Bytef*>(binary.data());
    // avail_in is narrower than size_t on 64-bit platforms, so the length is clamped instead of
    // being cut to its low bits.
    stream.avail_in = static_cast<uInt>(std::min<size_t>(binary.size(), UINT32_MAX));
    std::vector<uint8_t> out;
    // A scratch buffer per call in place of the shared static one: the native library's unpacking runs
    // this on the reader threads at once.
    std::array<uint8_t, 1024> piece{};
    int result = Z_OK;
    while (result != Z_STREAM_END)
    {
        stream.next_out = piece.data();
        stream.avail_out = static_cast<uInt>(piece.size());
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t got = piece.size() - stream.avail_out;
        // A pass that neither produces output nor has input left means that the stream was cut
        // short, and would otherwise loop. out never exceeds maxBytes, so the subtraction cannot
        // wrap. With a cap of 1500, the first 1024 bytes leave 476, and another full piece is
        // refused before it is stored.
        if ((result != Z_OK && result != Z_STREAM_END) ||
            (result == Z_OK && got == 0 && stream.avail_in == 0) || got > maxBytes - out.size())
        {
            const bool tooLarge = got > maxBytes - out.size();
            inflateEnd(&stream);
            throw std::runtime_error(tooLarge ? "zlib stream inflates beyond its cap"
                                              : "damaged zlib stream");
        }
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    }
    inflateEnd(&stream);
    return out;
}

void GZipUtility::CompressionFileOrDir(std::string_view strFile, std::string_view strZip)
{
    const fs::path root(strFile);
    std::vector<ZipArchive::Entry> entries;
    // In the platform's listing order, each folder's files where the folder stands in its parent.
    std::vector<fs::path> files;
    // The root must be a folder, since the iterator throws on a plain file. Only files are
    // collected, so empty folders leave no entry.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        // is_regular_file follows links, so a link to a file would pass without the second test.
        if (it->is_regular_file() && !it->is_symlink())
        {
            files.push_back(it->path());
        }
    }
    for (const fs::path& file : files)
    {
        auto bytes = FileUtility::ReadAllBytes(file.string());
        if (!bytes)
        {
            throw std::runtime_error(file.string() + ": cannot be read");
        }
        // For root "pkg" the file "pkg/a/b.txt" is stored as "a/b.txt".
        entries.push_back({file.lexically_relative(root).generic_string(), std::move(*bytes)});
    }
    const std::vector<uint8_t> zip = ZipArchive::Write(entries, 6, ZipArchive::Now());
    // Written only after the tree has been read and packed, so any earlier failure leaves an
    // existing archive as it was.
    FileUtility::ReplaceFile(strZip, zip);
}

std::string GZipUtility::DeCompressionFileOrDir(std::string_view TargetFile, std::string_view fileDir)
{
    try
    {
        const std::string_view path = Utf16::TrimWhiteSpace(TargetFile);
        auto bytes = FileUtility::ReadAllBytes(path);
        if (!bytes)
        {
            return std::string(path) + ": cannot be read";
        }
        return DeCompressionFileOrDirFromBytes(*bytes, fileDir);
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
}

std::string GZipUtility::DeCompressionFileOrDirFromBytes(std::span<const uint8_t> TargetFileData,
                                                         std::string_view fileDir)
{
    try
    {
        const std::vector<ZipArchive::Entry> entries = ReadEntries(TargetFileData);
        // Every name is checked before anything is written.
        std::vector<std::string> names;
        // names stays parallel to entries, and the loops below rely on the shared index. The
        // confined path is not kept, because it is worked out again just before each move.
        for (const auto& entry : entries)
        {
            std::string why;
            auto name = PathConfinement::RelativeName(entry.name, &why);
            if (!name || !PathConfinement::Confine(fileDir, *name, &why))
            {
                throw std::runtime_error("damaged zip archive: entry \"" + entry.name.substr(0, 64) +
                                         "\": " + why);
            }
            names.push_back(*name);
        }
        fs::create_directories(fs::path(fileDir));
        const fs::path base = fs::absolute(fs::path(fileDir)).lexically_normal();
        // For a base of /srv/pkg the folder is /srv/pkg.unpack- plus six characters. Standing
        // beside the target, it normally shares its file system, which rename requires.
        std::string pattern = (base.parent_path() / (base.filename().string() + ".unpack-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::runtime_error("no temporary folder beside " + base.string());
        }
        // mkdtemp has replaced the X's in pattern itself, so it now holds the real name. The guard
        // starts only after the folder exists, and from here it is removed on success and on
        // failure alike.
        TempFolder temp{pattern};
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const fs::path staged = temp.path / names[i];
            // A trailing slash in the archive's own name marks a folder entry, which has no
            // content to write.
            if (entries[i].name.back() == '/')
            {
                fs::create_directories(staged);
                continue;
            }
            // An archive may list a file without listing its folders, so the parents are created
            // here.
            fs::create_directories(staged.parent_path());
            WriteFile(staged, entries[i].data);
        }
        for (size_t i = 0; i < entries.size(); ++i)
        {
            // Confined again: the target may have changed while unpacking.
            const auto target = PathConfinement::Confine(fileDir, names[i]);
            if (!target)
            {
                throw std::runtime_error("entry \"" + names[i] + "\" leaves " + std::string(fileDir));
            }
            fs::create_directories(entries[i].name.back() == '/' ? fs::path(*target)
                                                                 : fs::path(*target).parent_path());
            if (entries[i].name.back() != '/')
            {
                // All files are fully written by now, so this step only moves names and replaces
                // an older file whole.
                fs::rename(temp.path / names[i], *target);
            }
        }
        return " ";
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
}

} // namespace CorvaFramework
