// The voice clips' WAV codec: the encoder's header and samples, and the decoder on what the encoder
// writes and on hostile headers.

#include "framework/record/RecordUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/EngineHarness.h"

using namespace CorvaFramework;
using Platform::Engine::AudioClip;

namespace
{

// Copies four bytes with memcpy because a header offset need not be aligned for an int32_t. The
// value is taken in host byte order, so it matches WAV's little-endian fields on a little-endian
// host. Nothing checks the range: at + 4 must not exceed the size.
int32_t Int32At(const std::vector<uint8_t>& bytes, std::size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Goes through int16_t before widening, so the sign survives: the bytes 01 80 read as -32767, not
// 32769.
int Int16At(const std::vector<uint8_t>& bytes, std::size_t at)
{
    int16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Overwrites in place and does not grow the vector, so all four bytes must already exist.
// Neighbouring fields keep their old values, which lets a test falsify a single header field.
void PutInt32(std::vector<uint8_t>& bytes, std::size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

void PutInt16(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value)
{
    std::memcpy(bytes.data() + at, &value, 2);
}

// The clip's length is in frames, not floats: 200 interleaved samples in two channels make 100
// frames. The sample count should be a multiple of the channel count, since the division drops a
// remainder.
std::shared_ptr<AudioClip> ClipOf(const std::vector<float>& samples, int channels, int rate)
{
    auto clip = AudioClip::Create("c", static_cast<int>(samples.size()) / channels, channels, rate);
    clip->SetData(samples, 0);
    return clip;
}

// With the defaults, n samples become 44 + 2n bytes, so three samples give 50. The temporary clip
// lives until the whole call expression ends, which keeps the dereferenced argument valid while
// the encoder runs.
std::vector<uint8_t> Encode(const std::vector<float>& samples, int channels = 1, int rate = 8000)
{
    std::optional<std::string> path;
    return RecordUtility::FromAudioClip(*ClipOf(samples, channels, rate), path, "x", false, "");
}

// Turns a refusal into its message. An empty result means the bytes were decoded, and an exception
// of another type passes through and fails the test.
std::string DecodeFailure(const std::vector<uint8_t>& bytes)
{
    try
    {
        RecordUtility::ToAudioClip(bytes, "wav");
    }
    catch (const RecordUtility::DecodeError& error)
    {
        return error.what();
    }
    return "";
}

class RecordUtilityTest : public CorvaTest::EngineTest
{
};

// 44,100 samples of two bytes make 88,200 data bytes, and the 44-byte header brings the file to
// 88,244.
TEST_F(RecordUtilityTest, OneSecondOfMonoIsTheFortyFourByteHeaderAndItsSamplesInTheRecordFolder)
{
    auto clip = AudioClip::Create("Microphone", 44'100, 1, 44'100);
    const std::vector<uint8_t> bytes = RecordUtility::FromAudioClip(*clip, "2024-01-01-00-00-01");
    ASSERT_EQ(bytes.size(), 88'244u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own tag and size field: 88,244 - 8 = 88,236.
    EXPECT_EQ(Int32At(bytes, 4), 88'236);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Int32At(bytes, 16), 16);
    EXPECT_EQ(Int16At(bytes, 20), 1);
    EXPECT_EQ(Int16At(bytes, 22), 1);
    EXPECT_EQ(Int32At(bytes, 24), 44'100);
    EXPECT_EQ(Int32At(bytes, 28), 88'200);
    EXPECT_EQ(Int16At(bytes, 32), 2);
    EXPECT_EQ(Int16At(bytes, 34), 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(Int32At(bytes, 40), 88'200);

    // The call with only a name also saves the clip, and it is the encoder that adds the
    // extension. The saved file has to be as long as the returned bytes.
    const auto file = harness.PersistentDataPath() / "Record" / "2024-01-01-00-00-01.wav";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 88'244u);
}

// The scale is 32767 in both directions, so -1 gives -32767, and -32768 is reached only by
// clamping. 0.5 scales to 16383.5, whose even neighbour is 16384, and 0.25 scales to 8191.75 and
// rounds to 8192.
TEST_F(RecordUtilityTest, SamplesRoundHalfToEvenAndStayInSixteenBits)
{
    const struct
    {
        float sample;
        int written;
    } cases[] = {
        {1.0F, 32767}, {-1.0F, -32767}, {0.5F, 16384},   {-0.5F, -16384},      {0.25F, 8192},
        {0.0F, 0},     {1.5F, 32767},   {-2.0F, -32768}, {1.0F / 32767.0F, 1},
    };
    for (const auto& c : cases)
    {
        // Clamping has to come before narrowing: -2 scales to -65534, which would wrap round to 2
        // in sixteen bits.
        const auto bytes = RecordUtility::ConvertAudioClipDataToInt16ByteArray(std::vector<float>{c.sample});
        ASSERT_EQ(bytes.size(), 2u);
        EXPECT_EQ(Int16At(bytes, 0), c.written) << c.sample;
    }
}

TEST_F(RecordUtilityTest, AStereoFilesSizesCountBothChannelsAndDecodeBackToItsFrames)
{
    std::vector<float> samples;
    for (int i = 0; i < 200; ++i)
    {
        samples.push_back(static_cast<float>(i % 50) / 50.0F - 0.5F);
    }
    // 200 floats are 100 stereo frames. The data takes 400 bytes, the file 444 and the RIFF size
    // 436. A frame is four bytes, so the byte rate is 22,050 * 4 = 88,200.
    const auto bytes = Encode(samples, 2, 22'050);
    ASSERT_EQ(bytes.size(), 444u);
    EXPECT_EQ(Int32At(bytes, 4), 436);
    EXPECT_EQ(Int32At(bytes, 40), 400);
    EXPECT_EQ(Int32At(bytes, 28), 88'200);
    EXPECT_EQ(Int16At(bytes, 32), 4);

    const auto clip = RecordUtility::ToAudioClip(bytes, "wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "wav");
    EXPECT_EQ(clip->Samples(), 100);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22'050);
    std::vector<float> decoded(200);
    ASSERT_TRUE(clip->GetData(decoded, 0));
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        // Compares with the written integers instead of the source floats, because encoding has
        // rounded them: -0.5 is stored as -16384 and comes back as about -0.500015.
        EXPECT_FLOAT_EQ(decoded[i], static_cast<float>(Int16At(bytes, 44 + 2 * i)) / 32767.0F) << i;
    }
}

TEST_F(RecordUtilityTest, OtherDepthsAndLayoutsDecodeByTheirBitsAndFormatChunkSize)
{
    // 8-bit: unsigned around 128.
    auto eight = Encode(std::vector<float>(4, 0.0F));
    // Only the depth changes. The data size still says eight bytes, which now hold eight samples
    // instead of four. Byte 0 maps to (0 - 128) / 128 = -1 and 255 to 127 / 128.
    PutInt16(eight, 34, 8);
    eight[44] = 0;
    eight[45] = 128;
    eight[46] = 255;
    eight[47] = 64;
    auto clip = RecordUtility::ToAudioClip(eight, "wav");
    ASSERT_EQ(clip->Samples(), 8);
    std::vector<float> data(8);
    clip->GetData(data, 0);
    EXPECT_FLOAT_EQ(data[0], -1.0F);
    EXPECT_FLOAT_EQ(data[1], 0.0F);
    EXPECT_FLOAT_EQ(data[2], 127.0F / 128.0F);
    EXPECT_FLOAT_EQ(data[3], -0.5F);

    // Format code 3 with 32-bit samples: read as integers, not floats.
    auto wide = Encode(std::vector<float>(2, 0.0F));
    // Two 16-bit samples leave four data bytes, room for one 32-bit sample. 1 << 30 divided by
    // 2^31 is 0.5, while the same bits read as a float would be 2.0, so the result tells the two
    // readings apart.
    PutInt16(wide, 20, 3);
    PutInt16(wide, 34, 32);
    PutInt32(wide, 44, 1 << 30);
    clip = RecordUtility::ToAudioClip(wide, "wav");
    ASSERT_EQ(clip->Samples(), 1);
    clip->GetData(data = std::vector<float>(1), 0);
    EXPECT_FLOAT_EQ(data[0], 0.5F);

    // 24-bit: the three bytes are the upper ones of a 32-bit value.
    auto three = Encode(std::vector<float>(3, 0.0F));
    // Six data bytes hold two 24-bit samples. Bytes 00 00 C0 placed in the upper three bytes give
    // 0xC0000000, which is -2^30, and dividing by 2^31 gives -0.5.
    PutInt16(three, 34, 24);
    three[44] = 0x00;
    three[45] = 0x00;
    three[46] = 0xC0;
    clip = RecordUtility::ToAudioClip(three, "wav");
    ASSERT_EQ(clip->Samples(), 2);
    clip->GetData(data = std::vector<float>(2), 0);
    EXPECT_FLOAT_EQ(data[0], -0.5F);

    // A format chunk of 18 bytes moves the data size field to 42.
    auto longer = Encode(std::vector<float>{0.5F, -0.5F});
    // The two extra bytes go between the format fields and the data tag, so the tag moves to 38
    // and the samples to 46. The RIFF size is left as it was and the file still decodes.
    longer.insert(longer.begin() + 36, {0, 0});
    PutInt32(longer, 16, 18);
    clip = RecordUtility::ToAudioClip(longer, "wav");
    ASSERT_EQ(clip->Samples(), 2);
    clip->GetData(data = std::vector<float>(2), 0);
    EXPECT_FLOAT_EQ(data[0], 16384.0F / 32767.0F);
}

TEST_F(RecordUtilityTest, HostileHeadersAndADataChunkShorterThanItsSizeAreRefused)
{
    // Three mono samples: 50 bytes, six of them data. The limits in the cases below are counted
    // from this size.
    const auto good = Encode(std::vector<float>{0.1F, 0.2F, 0.3F});
    const auto with = [&](auto change)
    {
        auto bytes = good;
        change(bytes);
        return bytes;
    };
    // The data size field sits at the format chunk size plus 24. A size of 23 puts it at 47, so
    // its four bytes end at 51, one past the 50 available. 0x7FFFFFF0 plus 24 no longer fits in a
    // signed 32-bit integer, so that case also exercises the offset arithmetic.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* failure;
    } cases[] = {
        {"43 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 43), "shorter than its header"},
        {"format chunk 15", with([](auto& b) { PutInt32(b, 16, 15); }), "below 16"},
        {"format chunk past the end", with([](auto& b) { PutInt32(b, 16, 0x7FFFFFF0); }), "lies past"},
        {"data field just past the end", with([](auto& b) { PutInt32(b, 16, 23); }), "lies past"},
        {"negative data size", with([](auto& b) { PutInt32(b, 40, -2); }), "negative"},
        {"no channel", with([](auto& b) { PutInt16(b, 22, 0); }), "0 channels"},
        {"rate 0", with([](auto& b) { PutInt32(b, 24, 0); }), "at 0 Hz"},
        {"negative rate", with([](auto& b) { PutInt32(b, 24, -8000); }), "at -8000 Hz"},
        {"12 bits", with([](auto& b) { PutInt16(b, 34, 12); }), "12 bit depth is not supported."},
        {"no samples", with([](auto& b) { PutInt32(b, 40, 0); }), "makes no clip"},
        {"too many channels", with([](auto& b) { PutInt16(b, 22, 9); }), "makes no clip"},
        {"data size one past the end", with([](auto& b) { PutInt32(b, 40, 7); }),
         "of 7 bytes has only 6 behind"},
        {"data size far past the end", with([](auto& b) { PutInt32(b, 40, 1 << 30); }), "has only 6 behind"},
    };
    for (const auto& c : cases)
    {
        const std::string failure = DecodeFailure(c.bytes);
        // Looks for a fragment of the message, so each header must be refused for its own reason.
        // Bytes that decode give an empty message, which contains no fragment and fails here.
        EXPECT_NE(failure.find(c.failure), std::string::npos) << c.what << ": " << failure;
    }

    // Bytes that follow the chunk are left alone.
    auto longer = good;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_EQ(RecordUtility::ToAudioClip(longer, "wav")->Samples(), 3);
}

TEST_F(RecordUtilityTest, ACutFileIsRefusedNotPlayedAsItsFirstSamples)
{
    // Mono 16-bit at 8000 Hz whose data chunk says 1000 bytes, of which 10 arrived.
    // clang-format off
    std::vector<uint8_t> cut = {
        'R', 'I', 'F', 'F', 0x0C, 0x04, 0, 0, 'W', 'A', 'V', 'E',
        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0,
        'd', 'a', 't', 'a', 0xE8, 0x03, 0, 0};
    // clang-format on
    cut.insert(cut.end(), {1, 0, 2, 0, 3, 0, 4, 0, 5, 0});
    EXPECT_EQ(DecodeFailure(cut), "a WAV data chunk of 1000 bytes has only 10 behind its size field");
    // Only the data size is corrected. The RIFF size still says 1036, so the refusal above came
    // from the data chunk alone. Ten bytes are five 16-bit samples.
    PutInt32(cut, 40, 10);
    EXPECT_EQ(RecordUtility::ToAudioClip(cut, "wav")->Samples(), 5) << "whole, the same bytes decode";
}

TEST_F(RecordUtilityTest, ByPathOnlyFilesInTheDataFoldersAreReadAndThePathIsNormalisedFirst)
{
    const auto bytes = Encode(std::vector<float>{0.25F, 0.5F});
    const std::filesystem::path persistent = harness.PersistentDataPath();
    std::filesystem::create_directories(persistent / "Record");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the decoder opens the file.
    std::ofstream(persistent / "Record" / "a.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const CorvaTest::TempFolder outside{"corva-record-outside"};
    std::ofstream(outside.Path() / "b.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const auto inside = RecordUtility::ToAudioClip((persistent / "Record" / "a.wav").string());
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->Samples(), 2);
    // The folder x does not exist, so the path has to be reduced as text; asking the file system
    // to walk through x could fail.
    EXPECT_NE(RecordUtility::ToAudioClip((persistent / "Record" / "x" / ".." / "a.wav").string()), nullptr);

    // The file holds the same valid bytes as the one inside, so the null comes from its location
    // and not from its content.
    EXPECT_EQ(RecordUtility::ToAudioClip((outside.Path() / "b.wav").string()), nullptr);
    // Beginning with the folder's text is not enough once ".." steps are taken.
    const std::filesystem::path escape =
        persistent / "Record" / std::filesystem::relative(outside.Path() / "b.wav", persistent / "Record");
    // Makes sure the path really starts with the permitted folder's text, so that the null below
    // can't come from a plain prefix mismatch.
    ASSERT_EQ(escape.string().rfind(persistent.string(), 0), 0u);
    EXPECT_EQ(RecordUtility::ToAudioClip(escape.string()), nullptr);
    // A file that is not there fails like a bad one.
    EXPECT_THROW(RecordUtility::ToAudioClip((persistent / "Record" / "none.wav").string()),
                 RecordUtility::DecodeError);
}

// Ties the checked-in seeds to the encoder byte for byte: a change in the header or in rounding
// fails here until the seeds are written again. A seed that can't be opened reads as empty and
// fails too.
TEST_F(RecordUtilityTest, TheFuzzSeedsAreWhatTheEncoderWrites)
{
    const auto seed = [](const char* name)
    {
        std::ifstream in(std::filesystem::path(CORVA_SOURCE_DIR) / "fuzz/corpus/wav_clip" / name,
                         std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    // Climbs from -0.5 to 0.4375 in steps of 1/16 and repeats every 16 samples. The count is in
    // floats, so 64 make 64 mono frames but 32 stereo ones.
    const auto ramp = [](int count)
    {
        std::vector<float> samples;
        for (int i = 0; i < count; ++i)
        {
            samples.push_back(static_cast<float>(i % 16) / 16.0F - 0.5F);
        }
        return samples;
    };
    EXPECT_EQ(seed("mono.wav"), Encode(ramp(64), 1, 8'000));
    EXPECT_EQ(seed("stereo.wav"), Encode(ramp(64), 2, 22'050));
}

} // namespace
