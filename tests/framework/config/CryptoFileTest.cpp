// Encrypted object and buffer files under the framework key pair.
#include "framework/config/CryptoFile.h"

#include "framework/serialization/ObjectBytesFormat.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/runtime/FileNotFoundException.h"

#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/framework/crypto/CryptoTestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using namespace CorvaFramework;
using Platform::Runtime::Boxed;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class CryptoFileTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override { UsePair("framework key", "framework iv"); }
    void TearDown() override
    {
        DeploymentSettings::Load("", "");
        EngineTest::TearDown();
    }
    // The shipped framework document has no key pair, so the deployment settings give it.
    void UsePair(std::string_view key, std::string_view iv)
    {
        Write(m_Settings.Path() / "deployment.settings", "framework.publickey.key = " + std::string(key) +
                                                             "\nframework.publickey.iv = " + std::string(iv) +
                                                             "\n");
        DeploymentSettings::Load("", m_Settings.Path().string());
    }
    std::string At(const std::string& relative) const { return (m_Folder.Path() / relative).string(); }

    CorvaTest::TempFolder m_Settings;
    CorvaTest::TempFolder m_Folder;
    CryptoFile file;
};

TEST_F(CryptoFileTest, TheFileIsTheBase64OfOpenSslsCiphertextOfTheWholeBuffer)
{
    // The graph of the text "corva" (29 bytes) in the serializer's first 256-byte buffer, zero tail included:
    //   K=$(printf '%s' 'framework key' | openssl md5 -r | cut -c1-32)
    //   V=$(printf '%s' 'framework iv' | openssl md5 -r | cut -c1-32)
    //   { printf '\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00'
    //     printf '\x06\x01\x00\x00\x00\x05corva\x0b'; head -c 227 /dev/zero; } |
    //   openssl enc -aes-128-cbc -K $K -iv $V | base64 -w0
    const std::string known =
        "ymbTAC0V2707jR4c1bEgQ4Q3tklheDoviqI+gMsfPptNBnZE9V+bvgdanb7ZOZkhp85YmVElQeDmgj0fQdds8EgP6kZTjp8+"
        "iT2SC0vo"
        "ayLzcxXx09sAMmStd+v/yuCirEkQsWzbCSx1vjubkVsRDmKZ1uXzCQfUWecXzsTIV2by4mLO7BVseq7eMqh/"
        "muXtOjEh9bx8RtuI4UOJ"
        "pVXniplhYUf5KhCaMUGYAFDFDxMFKW7elSCRkaUA2Ts9Llskz/fu1rFoUE+47ARV5fM6DuI35hp7tB/"
        "UiXfkrC7vrgWY5wKr7uk2MQNv"
        "ckcw1/QpX2BazxtDFua4cyLtxu/lnoT8sD3kMHH+9RRNwKpG3us=";
    const Boxed text(std::string("corva"));
    file.Save(At("role.dat"), text);
    EXPECT_EQ(Read(At("role")), known); // the name lost its last character and its extension
    EXPECT_FALSE(fs::exists(At("role.dat")));

    const Boxed back = file.Load(At("role.xyz"));
    EXPECT_TRUE(back.Equals(text));
    const auto payload = file.LoadToStream(At("role.xy"));
    ASSERT_TRUE(payload);
    ASSERT_EQ(payload->size(), 256u);
    EXPECT_EQ(std::string(payload->begin() + 23, payload->begin() + 28), "corva");
    EXPECT_EQ(payload->back(), 0);

    // A byte-order mark before the text is skipped.
    Write(At("marked"), "\xEF\xBB\xBF" + known);
    EXPECT_TRUE(file.Load(At("marked.12")).Equals(text));
}

TEST_F(CryptoFileTest, NamesLoseTheirLastCharacterAndThenTheirExtension)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Save\\role.dat", "Save/role"},
        {"Save/role", "Save/rol"},
        {"a.b", "a."},
        {"dir.v1/file", "dir.v1/fil"},
        {"x", ""},
        {"存档.数据", "存档"},
        {"a.tar.gz", "a.tar"},
    };
    for (const auto& [name, path] : cases)
    {
        EXPECT_EQ(file.CheckPath(name), path) << name;
    }
    EXPECT_THROW(file.CheckPath(""), std::out_of_range);
}

TEST_F(CryptoFileTest, BuffersComeBackWholeAndNothingIsWrittenForWhatCannotBeStored)
{
    Bytes buffer(300, 0);
    for (size_t i = 0; i < 40; ++i)
    {
        buffer[i] = static_cast<uint8_t>(i * 7);
    }
    file.SaveStream(At("buffer.bb"), buffer);
    EXPECT_EQ(file.LoadToStream(At("buffer.bb")), buffer);
    EXPECT_EQ(Read(At("buffer")).size(), 4u * ((304 + 2) / 3)); // 300 bytes pad to 304 of ciphertext

    // No object, a type not marked serialisable, no name: nothing happens at all.
    file.Save(At("none.bb"), Boxed());
    file.Save(At("none.bb"), CryptoTest::MakeNotMarked());
    file.Save("", Boxed(std::string("corva")));
    file.SaveStream("", buffer);
    EXPECT_TRUE(file.Load("").IsNull());
    EXPECT_FALSE(file.LoadToStream(""));
    EXPECT_TRUE(file.Load(At("none.bb")).IsNull()); // no file
    EXPECT_THROW(file.LoadToStream(At("none.bb")), Platform::Runtime::FileNotFoundException);

    // A one-character name is the empty path: writing it fails, reading it finds nothing.
    EXPECT_THROW(file.Save("x", Boxed(std::string("corva"))), std::runtime_error);
    EXPECT_TRUE(file.Load("x").IsNull());
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(CryptoFileTest, FailuresKeepTheOldFileAndReachTheCaller)
{
    const Boxed text(std::string("corva"));
    file.Save(At("keep.12"), text);
    const std::string stored = Read(At("keep"));

    // The encoder fails after the checks, or the framework key is empty: the old file stays.
    EXPECT_THROW(file.Save(At("keep.12"), CryptoTest::MakeUnencodable()), ObjectBytes::FormatError);
    UsePair("", "framework iv");
    try
    {
        file.Save(At("keep.12"), text);
        ADD_FAILURE() << "saved without a key";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "dt key is null");
    }
    EXPECT_EQ(Read(At("keep")), stored);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Folder.Path()), fs::directory_iterator()), 1);

    // Another framework pair fails the padding check; a text that is no Base64 fails its decoder.
    UsePair("another key", "framework iv");
    EXPECT_THROW(file.Load(At("keep.12")), std::runtime_error);
    UsePair("framework key", "framework iv");
    EXPECT_TRUE(file.Load(At("keep.12")).Equals(text));
    Write(At("broken"), stored.substr(0, stored.size() - 1));
    EXPECT_THROW(file.Load(At("broken.12")), std::runtime_error);
    EXPECT_THROW(file.LoadToStream(At("broken.12")), std::runtime_error);
}

} // namespace
