/*
 * Runs the packer program as a child process for six of its commands and reads each output back
 * through the library's own utilities, so that both sides must agree on formats and keys. The test
 * writes its inputs into a temporary folder, and each section packs one of them and compares the
 * unpacked content with what was written. Two last calls expect a nonzero result, for a missing
 * input and for an unknown command.
 */
#include "framework/base/ClassState.h"
#include "framework/config/TableArchive.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/GZipUtility.h"
#include "framework/utility/LzmaUtility.h"
#include "tests/framework/utility/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using CorvaTest::ReadText;
using namespace CorvaFramework;

std::vector<uint8_t> Read(const fs::path& path)
{
    return FileUtility::ReadAllBytes(path.string()).value();
}

int Pack(const std::string& arguments)
{
    // The shell runs the command, so 0 means that the program was found and itself returned 0. Its
    // error output is dropped, which also hides the reason when a call fails unexpectedly.
    return std::system((std::string(CORVA_PACK_PROGRAM) + " " + arguments + " 2>/dev/null").c_str());
}

TEST(PackerToolTest, WhatThePackerWritesReadsBackThroughTheUtilities)
{
    ClassState::ResetAll();
    CorvaTest::TempFolder temp;
    const fs::path root(temp.Path());
    fs::create_directories(root / "tree" / "sub");
    // Each temporary stream closes at the end of its statement, so the content is written out
    // before the child process opens the file.
    std::ofstream(root / "plain.txt") << "sample content";
    std::ofstream(root / "tree" / "a.txt") << "AAAAA";
    std::ofstream(root / "tree" / "sub" / "b.bin") << "BBB";
    // Opens a single quote that the literal after each path closes: with a root of /tmp/t, the
    // plain file becomes '/tmp/t/plain.txt'.
    const std::string q = "'" + root.string() + "/";
    // An empty settings folder: the shipped defaults apply.
    fs::create_directory(root / "settings");
    const std::string settings = "--settings " + q + "settings' ";

    ASSERT_EQ(Pack(settings + "aes " + q + "plain.txt' " + q + "plain.aes'"), 0);
    const auto plain =
        CryptoUtility::AESDecryptData(Read(root / "plain.aes"), CryptoUtility::Key(), CryptoUtility::IvKey());
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "sample content");

    ASSERT_EQ(Pack(settings + "aes-table " + q + "plain.txt' " + q + "plain.mce'"), 0);
    const auto table = CryptoUtility::AESDecryptData(Read(root / "plain.mce"), ConfigDefine::CFGFILE_KEY(),
                                                     ConfigDefine::CFGFILE_IV());
    EXPECT_EQ(std::string(table.begin(), table.end()), "sample content");

    ASSERT_EQ(Pack(settings + "zipbytes " + q + "plain.txt' " + q + "plain.zb'"), 0);
    const auto unzipped = GZipUtility::UnZipBytes(Read(root / "plain.zb"));
    EXPECT_EQ(std::string(unzipped.begin(), unzipped.end()), "sample content");
    std::string error;
    EXPECT_TRUE(TableArchive::UnZipBytes(Read(root / "plain.zb"), error).has_value()) << error;

    ASSERT_EQ(Pack(settings + "zip " + q + "tree' " + q + "tree.zip'"), 0);
    // A single space is the success result here. The archive holds the content of tree without the
    // folder itself, so b.bin comes out under unzipped/sub.
    EXPECT_EQ(GZipUtility::DeCompressionFileOrDir((root / "tree.zip").string(), (root / "unzipped").string()),
              " ");
    EXPECT_EQ(ReadText(root / "unzipped" / "sub" / "b.bin"), "BBB");

    ASSERT_EQ(Pack(settings + "upk " + q + "tree' " + q + "tree.upk'"), 0);
    LzmaPackUtility::UnPack::DePackFile((root / "tree.upk").string(), (root / "unpacked").string());
    EXPECT_EQ(ReadText(root / "unpacked" / "a.txt"), "AAAAA");

    ASSERT_EQ(Pack(settings + "lzma " + q + "plain.txt' " + q + "plain.lzma'"), 0);
    const auto lzma = LzmaUtility::DeCompress(Read(root / "plain.lzma"));
    EXPECT_EQ(std::string(lzma.begin(), lzma.end()), "sample content");

    EXPECT_NE(Pack(settings + "aes " + q + "missing' " + q + "x'"), 0);
    EXPECT_NE(Pack("unknown a b"), 0);
}

} // namespace
