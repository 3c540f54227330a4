#pragma once
// Voice clips as 16-bit PCM WAV files: the encoder writes the fixed 44-byte header ("fmt " right after
// the RIFF header, "data" right after "fmt "), the decoder reads that layout at fixed offsets. Decoding
// takes outside bytes (downloaded clips): a header that names positions past the bytes, a data chunk
// shorter than its size field, or values no clip can have, is refused with an exception
// (RecordUtility::DecodeError). Main thread. The four chunk tags are constants of the source file, and the
// decoder's working values (format chunk size, format code and its name, channels, rate, bit depth, data
// size field and data) are locals of ToAudioClip: nothing else reads them.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace CorvaFramework
{

class RecordUtility
{
public:
    using ClipRef = std::shared_ptr<Platform::Engine::AudioClip>;
    using Stream = std::vector<uint8_t>;

    class DecodeError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr int HeaderSize = 44;
    // A voice file read by path larger than this is refused unread.
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 26;

    // Encodes the clip and writes it to "{persistent}/Record/{fileName}.wav".
    static std::vector<uint8_t> FromAudioClip(const Platform::Engine::AudioClip& clip,
                                              const std::string& fileName);
    // Encodes the clip; with saveAsFile it is written to "{persistent}/{dirname}/{filename}.wav" (the folder
    // made when missing, an older file replaced) and filepath names it, otherwise filepath is none.
    static std::vector<uint8_t> FromAudioClip(const Platform::Engine::AudioClip& clip,
                                              std::optional<std::string>& filepath,
                                              const std::string& filename, bool saveAsFile,
                                              const std::string& dirname);

    // A new clip of that name from WAV bytes; throws DecodeError for bytes it refuses.
    static ClipRef ToAudioClip(std::span<const uint8_t> fileBytes, const std::string& name);
    // The decoded file (named "wav") when the path, normalised, lies in the persistent data folder or the
    // packaged content folder; none otherwise, unread. Throws DecodeError for a file it cannot read or
    // decode.
    static ClipRef ToAudioClip(const std::string& filePath);

    static int WriteFileHeader(Stream& stream, int fileSize);
    static int WriteFileFormat(Stream& stream, int channels, int sampleRate, uint16_t bitDepth);
    static int WriteFileData(Stream& stream, const Platform::Engine::AudioClip& clip);
    static int WriteBytesToMemoryStream(Stream& stream, std::span<const uint8_t> bytes);
    // Each sample times 32767, rounded half to even, low byte first.
    static std::vector<uint8_t> ConvertAudioClipDataToInt16ByteArray(std::span<const float> data);

    static std::string FormatCode(uint16_t code);
    // The samples of the data chunk whose size field is at headerOffset, `dataSize` bytes of them.
    static std::vector<float> Convert8BitByteArrayToAudioClipData(std::span<const uint8_t> source,
                                                                  int headerOffset, int dataSize);
    static std::vector<float> Convert16BitByteArrayToAudioClipData(std::span<const uint8_t> source,
                                                                   int headerOffset, int dataSize);
    static std::vector<float> Convert24BitByteArrayToAudioClipData(std::span<const uint8_t> source,
                                                                   int headerOffset, int dataSize);
    static std::vector<float> Convert32BitByteArrayToAudioClipData(std::span<const uint8_t> source,
                                                                   int headerOffset, int dataSize);

    RecordUtility() = delete;
};

} // namespace CorvaFramework
