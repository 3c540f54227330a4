#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/download/WWWRequest.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/framework/download/DownloadTestSupport.h"

namespace
{

using namespace std::chrono_literals;
using CorvaFramework::WWWFilePart;
using CorvaFramework::WWWRequest;
using DownloadTest::Pattern;

std::string Sha256Hex(const std::vector<uint8_t>& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(bytes.data(), bytes.size(), digest);
    std::string hex;
    for (const unsigned char byte : digest)
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

WWWFilePart VoiceFile(std::vector<uint8_t> bytes)
{
    WWWFilePart file;
    file.fieldName = "voice";
    file.fileName = "clip.amr";
    file.contentType = "audio/amr";
    file.bytes = std::move(bytes);
    return file;
}

class WWWUpload : public ::testing::Test
{
protected:
    CorvaTest::EngineHarness engine;
    DownloadTest::Served served;
};

TEST_F(WWWUpload, AFileReachesThePeerOverVerifiedHttpsAsTheOnePartOfAForm)
{
    DownloadTest::Settings settings(DownloadTest::TrustPeer());
    const std::vector<uint8_t> bytes = Pattern(300'000);
    WWWRequest request(served.Https() + "upload", VoiceFile(bytes));
    ASSERT_TRUE(request.WaitDone(60s));
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(std::string(request.Bytes().begin(), request.Bytes().end()), "uploaded 300000\n");
    EXPECT_EQ(served.Peer().UploadLog(),
              (std::vector<std::string>{"field voice file clip.amr type audio/amr bytes 300000 sha256 " +
                                        Sha256Hex(bytes)}));
}

TEST_F(WWWUpload, AnUntrustedPeerIsRefusedAndPlainHttpOnlyUnderTheDevelopmentSetting)
{
    {
        // No trust file: the test certificate does not verify.
        WWWRequest request(served.Https() + "upload", VoiceFile(Pattern(10)));
        ASSERT_TRUE(request.WaitDone(60s));
        EXPECT_NE(request.Error(), "");
    }
    {
        WWWRequest request(served.Http() + "upload", VoiceFile(Pattern(10)));
        ASSERT_TRUE(request.IsDone()) << "refused before anything is sent";
        EXPECT_EQ(request.Error(), "refused: the address is not https");
    }
    EXPECT_TRUE(served.Peer().UploadLog().empty());
    EXPECT_TRUE(served.Peer().RequestLog().empty());
}

TEST_F(WWWUpload, AnUploadAboveTheSizeCapOrWithANameThatBreaksThePartHeadIsRefusedUnsent)
{
    DownloadTest::Settings settings(DownloadTest::TrustPeer() + "download.max.bytes = 4096\n");
    {
        WWWRequest request(served.Https() + "upload", VoiceFile(Pattern(4097)));
        ASSERT_TRUE(request.IsDone());
        EXPECT_NE(request.Error().find("above download.max.bytes"), std::string::npos) << request.Error();
    }
    for (const std::string& name :
         {std::string("a\"b.amr"), std::string("a\r\nX-Evil: 1"), std::string("a\0b", 3)})
    {
        WWWFilePart file = VoiceFile(Pattern(10));
        file.fileName = name;
        WWWRequest request(served.Https() + "upload", std::move(file));
        ASSERT_TRUE(request.IsDone());
        EXPECT_NE(request.Error().find("cannot go into its head"), std::string::npos) << name;
    }
    {
        // Small enough with its envelope: it goes.
        WWWRequest request(served.Https() + "upload", VoiceFile(Pattern(3000)));
        ASSERT_TRUE(request.WaitDone(60s));
        EXPECT_EQ(request.Error(), "");
    }
    EXPECT_EQ(served.Peer().UploadLog().size(), 1u);
}

// A fresh engine repeats its GUIDs, so a file can be made to hold the boundary a request would draw.
TEST(WWWUploadBoundary, TheBoundaryComesFromTheEngineGuidSourceAndIsDrawnAgainWhenTheFileHoldsIt)
{
    std::string first;
    std::string second;
    {
        CorvaTest::EngineHarness engine;
        first = WWWRequest::Boundary({});
        second = WWWRequest::Boundary({});
    }
    EXPECT_EQ(first.size(), std::string("----CorvaFormBoundary").size() + 32);
    EXPECT_NE(first, second);
    std::vector<uint8_t> file = Pattern(100);
    file.insert(file.begin() + 50, first.begin(), first.end());
    CorvaTest::EngineHarness engine;
    EXPECT_EQ(WWWRequest::Boundary(file), second);
}

TEST_F(WWWUpload, ACancelledUploadSendsNothingFurther)
{
    DownloadTest::Settings settings(DownloadTest::TrustPeer());
    // Far more than the loopback buffers hold while the peer reads nothing.
    const std::vector<uint8_t> bytes = Pattern(48u << 20);
    WWWRequest request(served.Https() + "holdbody/upload", VoiceFile(bytes));
    ASSERT_TRUE(CorvaTest::PollUntil([&] { return !served.Peer().RequestLog().empty(); }));
    request.Cancel();
    ASSERT_TRUE(request.WaitDone(60s));
    EXPECT_EQ(request.Error(), "cancelled");
    served.Peer().ReleaseHeldBodies();
    ASSERT_TRUE(CorvaTest::PollUntil([&] { return !served.Peer().UploadLog().empty(); }));
    const std::vector<std::string> held = served.Peer().UploadLog();
    ASSERT_EQ(held.size(), 1u);
    long long received = 0;
    long long length = 0;
    ASSERT_EQ(std::sscanf(held[0].c_str(), "held /holdbody/upload %lld of %lld", &received, &length), 2)
        << held[0];
    EXPECT_GT(length, static_cast<long long>(bytes.size()));
    EXPECT_LT(received, length) << "the rest of the body never went out";
    EXPECT_EQ(served.Peer().RequestLog(), (std::vector<std::string>{"POST /holdbody/upload"})) << "no retry";
}

} // namespace
