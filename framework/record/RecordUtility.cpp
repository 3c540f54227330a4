/*
 * Turns a clip's float samples into WAV bytes and back. FromAudioClip works out the total size
 * first, then lets the header, format and data writers append to one byte vector; they must run in
 * that order, as nothing is patched later. ToAudioClip checks the header fields, hands the data
 * chunk to the converter for its bit depth and builds a clip from the resulting floats. The path
 * overload limits where files may come from, reads one and takes the same way. No state is kept
 * between calls.
 */
#include "framework/record/RecordUtility.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/log/CDebug.h"
#include "framework/utility/FileUtility.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

namespace
{

// Spelled letter by letter so that each array holds exactly four bytes; a string literal would add
// a terminating zero to the tag.
constexpr uint8_t riffBuff[] = {'R', 'I', 'F', 'F'};
constexpr uint8_t wavBuff[] = {'W', 'A', 'V', 'E'};
constexpr uint8_t fmtBuff[] = {'f', 'm', 't', ' '};
constexpr uint8_t dataBuff[] = {'d', 'a', 't', 'a'};
constexpr uint16_t BitsPerSample = 16;

// Writes the low byte first whatever the machine's own order: 88,200 (0x00015888) becomes 88 58 01
// 00.
void PutInt32(RecordUtility::Stream& stream, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
    {
        stream.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

void PutUInt16(RecordUtility::Stream& stream, uint16_t value)
{
    stream.push_back(static_cast<uint8_t>(value));
    stream.push_back(static_cast<uint8_t>(value >> 8));
}

// Callers have checked that the bytes are there.
int32_t Int32At(std::span<const uint8_t> bytes, std::size_t at)
{
    // Each byte is widened to unsigned before its shift, because a top byte of 128 or more moved
    // up by 24 does not fit a signed int.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                                static_cast<uint32_t>(bytes[at + 2]) << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

uint16_t UInt16At(std::span<const uint8_t> bytes, std::size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The data bytes of a chunk whose size field is at headerOffset: at most dataSize, never past the end.
std::span<const uint8_t> DataOf(std::span<const uint8_t> source, int headerOffset, int dataSize)
{
    const std::size_t begin = static_cast<std::size_t>(headerOffset) + 4;
    // A negative offset makes begin wrap, so it is turned down here before begin is used. An
    // offset whose data would start exactly at the end passes and gives an empty span.
    if (headerOffset < 0 || dataSize < 0 || begin > source.size())
    {
        return {};
    }
    return source.subspan(begin, std::min(source.size() - begin, static_cast<std::size_t>(dataSize)));
}

// Compares whole path parts, not characters, so "/data/app2/x.wav" is not inside "/data/app". The
// path must arrive normalised: a ".." left in it could match the folder's parts first and then
// lead out again.
bool InFolder(const std::filesystem::path& path, const std::string& folder)
{
    // An empty folder has no parts to compare, so the loop below would accept every path.
    if (folder.empty())
    {
        return false;
    }
    const std::filesystem::path root = std::filesystem::path(folder).lexically_normal();
    auto at = path.begin();
    for (auto part = root.begin(); part != root.end(); ++part)
    {
        // The trailing separator of "a/b/" is an empty last part.
        if (part->empty() && std::next(part) == root.end())
        {
            break;
        }
        if (at == path.end() || *at != *part)
        {
            return false;
        }
        ++at;
    }
    return true;
}

} // namespace

std::vector<uint8_t> RecordUtility::FromAudioClip(const Platform::Engine::AudioClip& clip,
                                                  const std::string& fileName)
{
    std::optional<std::string> path;
    return FromAudioClip(clip, path, fileName, true, "Record");
}

std::vector<uint8_t> RecordUtility::FromAudioClip(const Platform::Engine::AudioClip& clip,
                                                  std::optional<std::string>& filepath,
                                                  const std::string& filename, bool saveAsFile,
                                                  const std::string& dirname)
{
    Stream stream;
    // The product covers all channels: three seconds of mono at 44,100 Hz are 132,300 samples, so
    // 264,600 data bytes and a file of 264,644.
    const int64_t samples = static_cast<int64_t>(clip.Samples()) * clip.Channels();
    stream.reserve(static_cast<std::size_t>(HeaderSize + 2 * samples));
    WriteFileHeader(stream, static_cast<int>(HeaderSize + 2 * samples));
    WriteFileFormat(stream, clip.Channels(), clip.Frequency(), BitsPerSample);
    WriteFileData(stream, clip);
    // Cleared before the write, so that it names a file only once ReplaceFile has returned; if the
    // write throws, it stays none.
    filepath.reset();
    if (saveAsFile)
    {
        const std::string path =
            Platform::Engine::Application::PersistentDataPath() + "/" + dirname + "/" + filename + ".wav";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FileUtility::ReplaceFile(path, stream);
        filepath = path;
    }
    return stream;
}

// The size field leaves out the tag and itself, eight bytes together: a file of 264,644 bytes
// stores 264,636. The result is the 12 bytes appended.
int RecordUtility::WriteFileHeader(Stream& stream, int fileSize)
{
    int count = WriteBytesToMemoryStream(stream, riffBuff);
    PutInt32(stream, fileSize - 8);
    count += 4;
    return count + WriteBytesToMemoryStream(stream, wavBuff);
}

// Writes a format chunk of 16 bytes with code 1 (PCM), which is what puts the data size field at
// byte 40. Mono at 44,100 Hz and 16 bits gives a byte rate of 88,200 and a frame of 2 bytes. The
// result is 24: the tag's 4 and 20 for the fields, the chunk's own size field included.
int RecordUtility::WriteFileFormat(Stream& stream, int channels, int sampleRate, uint16_t bitDepth)
{
    int count = WriteBytesToMemoryStream(stream, fmtBuff);
    PutInt32(stream, 16);
    PutUInt16(stream, 1);
    PutUInt16(stream, static_cast<uint16_t>(channels));
    PutInt32(stream, sampleRate);
    PutInt32(stream, channels * sampleRate * (bitDepth / 8));
    PutUInt16(stream, static_cast<uint16_t>(channels * (bitDepth / 8)));
    PutUInt16(stream, bitDepth);
    return count + 20;
}

int RecordUtility::WriteFileData(Stream& stream, const Platform::Engine::AudioClip& clip)
{
    // Every channel's samples count in the size, so a stereo file's sizes match its bytes.
    std::vector<float> samples(static_cast<std::size_t>(clip.Samples()) *
                               static_cast<std::size_t>(clip.Channels()));
    // A clip that cannot give its samples is written as silence of the same length, because the
    // header already in the stream promises that many bytes.
    if (!samples.empty() && !clip.GetData(samples, 0))
    {
        std::fill(samples.begin(), samples.end(), 0.0F);
    }
    const std::vector<uint8_t> bytes = ConvertAudioClipDataToInt16ByteArray(samples);
    int count = WriteBytesToMemoryStream(stream, dataBuff);
    PutInt32(stream, static_cast<int32_t>(bytes.size()));
    count += 4;
    return count + WriteBytesToMemoryStream(stream, bytes);
}

int RecordUtility::WriteBytesToMemoryStream(Stream& stream, std::span<const uint8_t> bytes)
{
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    return static_cast<int>(bytes.size());
}

std::vector<uint8_t> RecordUtility::ConvertAudioClipDataToInt16ByteArray(std::span<const float> data)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(data.size() * 2);
    for (const float sample : data)
    {
        // Rounded in the default mode (half to even); a sample beyond -1..1 is held at the 16-bit range.
        const float scaled = std::nearbyint(sample * 32767.0F);
        // NaN becomes silence before it reaches the clamp and the integer cast, neither of which
        // can take it. A sample of 0.5 scales to 16383.5, rounds to 16384 and is stored as 00 40;
        // -1 gives -32767, so -32768 comes only from samples below -1.
        const float held = std::isnan(scaled) ? 0.0F : std::clamp(scaled, -32768.0F, 32767.0F);
        const auto value = static_cast<uint16_t>(static_cast<int16_t>(held));
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return bytes;
}

std::string RecordUtility::FormatCode(uint16_t code)
{
    switch (code)
    {
    case 1:
        return "PCM";
    case 2:
        return "ADPCM";
    case 3:
        return "IEEE";
    case 7:
        return "μ-law";
    case 65534:
        return "WaveFormatExtensable";
    default:
        CDebug::Test("Unknown wav code format:{0}", static_cast<int>(code));
        return "";
    }
}

RecordUtility::ClipRef RecordUtility::ToAudioClip(std::span<const uint8_t> fileBytes, const std::string& name)
{
    // The full header covers the reads at fixed offsets below, the furthest being the bit depth at
    // bytes 34 and 35. The data size field moves with the format chunk and has its own check.
    if (fileBytes.size() < HeaderSize)
    {
        throw DecodeError("a WAV file of " + std::to_string(fileBytes.size()) +
                          " bytes is shorter than its header");
    }
    const int32_t subchunk1 = Int32At(fileBytes, 16);
    // Called for its log line on an unknown code; the returned name is dropped, and the bit depth
    // alone picks the converter.
    FormatCode(UInt16At(fileBytes, 20));
    const uint16_t channels = UInt16At(fileBytes, 22);
    const int32_t sampleRate = Int32At(fileBytes, 24);
    const uint16_t bitDepth = UInt16At(fileBytes, 34);
    if (subchunk1 < 16)
    {
        throw DecodeError("a WAV format chunk of " + std::to_string(subchunk1) + " bytes is below 16");
    }
    // The format chunk's size is at 16 and its body at 20; behind the body come the four bytes of
    // the data tag, then the size field. A body of 16 gives 40, one of 18 gives 42. The sum is
    // made in 64 bits so that a size near the int32_t limit cannot wrap and slip through the next
    // check.
    const int64_t headerOffset = int64_t{subchunk1} + 24;
    if (headerOffset + 4 > static_cast<int64_t>(fileBytes.size()))
    {
        throw DecodeError("the WAV data size field at " + std::to_string(headerOffset) + " lies past the " +
                          std::to_string(fileBytes.size()) + " bytes");
    }
    const int32_t subchunk2 = Int32At(fileBytes, static_cast<std::size_t>(headerOffset));
    if (subchunk2 < 0)
    {
        throw DecodeError("a negative WAV data size");
    }
    // A cut file is refused whole rather than played as the part that arrived.
    const auto follow = static_cast<int64_t>(fileBytes.size()) - (headerOffset + 4);
    // Bytes behind the chunk are allowed; the converters stop after subchunk2 bytes and leave them
    // unread.
    if (subchunk2 > follow)
    {
        throw DecodeError("a WAV data chunk of " + std::to_string(subchunk2) + " bytes has only " +
                          std::to_string(follow) + " behind its size field");
    }
    if (channels == 0 || sampleRate <= 0)
    {
        throw DecodeError("a WAV file of " + std::to_string(channels) + " channels at " +
                          std::to_string(sampleRate) + " Hz");
    }
    const int offset = static_cast<int>(headerOffset);
    // Counted before anything is made: the clip's limit bounds what a header can ask for.
    const auto present = static_cast<std::size_t>(subchunk2);
    // Depths the switch does not know count as one byte a sample, which keeps a depth below 8 from
    // causing a division by zero here.
    const std::size_t width =
        bitDepth == 8 || bitDepth == 16 || bitDepth == 24 || bitDepth == 32 ? bitDepth / 8 : 1;
    if (present / width > static_cast<std::size_t>(Platform::Engine::AudioClip::MaxSamples))
    {
        throw DecodeError("a WAV file of " + std::to_string(present / width) + " samples is too long");
    }
    std::vector<float> data;
    switch (bitDepth)
    {
    case 8:
        data = Convert8BitByteArrayToAudioClipData(fileBytes, offset, subchunk2);
        break;
    case 16:
        data = Convert16BitByteArrayToAudioClipData(fileBytes, offset, subchunk2);
        break;
    case 24:
        data = Convert24BitByteArrayToAudioClipData(fileBytes, offset, subchunk2);
        break;
    case 32:
        data = Convert32BitByteArrayToAudioClipData(fileBytes, offset, subchunk2);
        break;
    default:
        throw DecodeError(std::to_string(bitDepth) + " bit depth is not supported.");
    }
    // The samples are interleaved, so a frame holds one per channel: a stereo file keeps its length (the
    // same count as the samples for the mono clips the recorder writes).
    const std::size_t frames = data.size() / channels;
    if (frames == 0 || channels > 8)
    {
        throw DecodeError("a WAV file of " + std::to_string(frames) + " frames of " +
                          std::to_string(channels) + " channels makes no clip");
    }
    ClipRef clip = Platform::Engine::AudioClip::Create(name, static_cast<int>(frames), channels, sampleRate);
    if (!clip)
    {
        throw DecodeError("a WAV file at " + std::to_string(sampleRate) + " Hz makes no clip");
    }
    // Drops a last frame that lacks channels, so that the buffer fits the clip exactly: five
    // stereo samples make two frames and keep four samples.
    data.resize(frames * channels);
    clip->SetData(data, 0);
    return clip;
}

RecordUtility::ClipRef RecordUtility::ToAudioClip(const std::string& filePath)
{
    // The same normalised path is tested and opened: "{persistent}/Record/../../x.wav" has its
    // dots resolved first and so fails the folder test.
    const std::filesystem::path path = std::filesystem::path(filePath).lexically_normal();
    if (!InFolder(path, Platform::Engine::Application::PersistentDataPath()) &&
        !InFolder(path, Platform::Engine::Application::StreamingAssetsPath()))
    {
        return nullptr;
    }
    const int64_t length = FileUtility::GetFileLength(path.string());
    if (length > static_cast<int64_t>(MaxFileBytes))
    {
        throw DecodeError("the voice file " + path.string() + " of " + std::to_string(length) +
                          " bytes is too large");
    }
    std::optional<std::vector<uint8_t>> bytes;
    try
    {
        bytes = FileUtility::ReadAllBytes(path.string());
    }
    catch (const std::runtime_error& error)
    {
        // Turned into DecodeError so that a caller handles a failed read like malformed bytes.
        throw DecodeError(error.what());
    }
    if (!bytes)
    {
        throw DecodeError("no voice file " + path.string());
    }
    return ToAudioClip(*bytes, "wav");
}

std::vector<float> RecordUtility::Convert8BitByteArrayToAudioClipData(std::span<const uint8_t> source,
                                                                      int headerOffset, int dataSize)
{
    const std::span<const uint8_t> bytes = DataOf(source, headerOffset, dataSize);
    std::vector<float> data(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Unsigned with its middle at 128.
        data[i] = static_cast<float>(static_cast<int>(bytes[i]) - 128) / 128.0F;
    }
    return data;
}

std::vector<float> RecordUtility::Convert16BitByteArrayToAudioClipData(std::span<const uint8_t> source,
                                                                       int headerOffset, int dataSize)
{
    const std::span<const uint8_t> bytes = DataOf(source, headerOffset, dataSize);
    std::vector<float> data(bytes.size() / 2);
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        // The cast to int16_t brings the sign back: FF FF reads as 65535 and becomes -1. The
        // divisor is the encoder's factor, so 0.5, stored as 16384, returns as about 0.500015.
        data[i] = static_cast<float>(static_cast<int16_t>(UInt16At(bytes, i * 2))) / 32767.0F;
    }
    return data;
}

std::vector<float> RecordUtility::Convert24BitByteArrayToAudioClipData(std::span<const uint8_t> source,
                                                                       int headerOffset, int dataSize)
{
    const std::span<const uint8_t> bytes = DataOf(source, headerOffset, dataSize);
    std::vector<float> data(bytes.size() / 3);
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        // The three bytes fill the top of the 32-bit word, so the sample's sign bit lands on the
        // word's and needs no extending. The factor is about 1/2^31: 00 00 40 gives 0x40000000 and
        // so 0.5.
        const uint32_t bits = static_cast<uint32_t>(bytes[i * 3]) << 8 |
                              static_cast<uint32_t>(bytes[i * 3 + 1]) << 16 |
                              static_cast<uint32_t>(bytes[i * 3 + 2]) << 24;
        data[i] = static_cast<float>(static_cast<int32_t>(bits)) * 4.656613e-10F;
    }
    return data;
}

std::vector<float> RecordUtility::Convert32BitByteArrayToAudioClipData(std::span<const uint8_t> source,
                                                                       int headerOffset, int dataSize)
{
    const std::span<const uint8_t> bytes = DataOf(source, headerOffset, dataSize);
    std::vector<float> data(bytes.size() / 4);
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        // The full word needs no shift and takes the same factor as 24 bits. A float keeps about
        // 24 significant bits, so the lowest bits of a loud sample are rounded away.
        data[i] = static_cast<float>(Int32At(bytes, i * 4)) * 4.656613e-10F;
    }
    return data;
}

} // namespace CorvaFramework
