// The native-library start check and the move into the native folder, against real files in the
// native folder, and the version list reader.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/utility/FileUtility.h"
#include "tests/update/NativeUpdateFixture.h"
#include "update/native/SoFixUtility.h"
#include "update/native/SoVersionConfig.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::SoFixUtility;
using NativeUpdateTest::ReadText;
using NativeUpdateTest::WriteText;

std::string Md5(const std::string& text)
{
    return CorvaFramework::FileUtility::GetMD5HashFromString(text);
}

std::string Upper(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

class SoFixUtilityTest : public NativeUpdateTest::DeviceTest
{
protected:
    // A row with files given as (name, digest).
    static std::shared_ptr<SoVersion> AddRow(const std::string& id,
                                             const std::vector<std::pair<std::string, std::string>>& files)
    {
        auto row = std::make_shared<SoVersion>();
        row->ID = id;
        row->Url = "http://so.test/" + id + "/";
        row->Name = id + ".zip";
        for (const auto& [name, sign] : files)
        {
            auto file = std::make_shared<SoData>();
            file->Name = name;
            file->Sign = sign;
            row->data.push_back(file);
        }
        SoVersionDataPool::Instance().Add(id, row);
        return row;
    }
    int Check(bool test = false)
    {
        SoFixUtility::Init();
        return SoFixUtility::Check(nullptr, so, dat, test, restart);
    }
    void PackageDigests(const std::vector<std::string>& codes)
    {
        BootConfigDataPool::Instance().GetBoot(-1, true)->NetVerificationCodes = codes;
    }

    std::shared_ptr<SoVersion> so;
    std::shared_ptr<SoVersion> dat;
    bool restart = true;
};

TEST_F(SoFixUtilityTest, WithoutAVersionListNothingIsFetched)
{
    EXPECT_EQ(Check(), SoFixUtility::skipDownLoad);
    EXPECT_FALSE(so);
    EXPECT_FALSE(dat);
    EXPECT_FALSE(restart);
    EXPECT_TRUE(m_Log.Contains("没有soversion 不安全的启动"));
}

TEST_F(SoFixUtilityTest, InitSetsTheProcessorAndRemovesTheTemporaryFolder)
{
    WriteText(Native() / "tmp/left.so", "x");
    SoFixUtility::Init();
    EXPECT_FALSE(SoFixUtility::isx86());
    EXPECT_EQ(SoFixUtility::soDataPath(), (Native() / "tmp/").string());
    EXPECT_FALSE(std::filesystem::exists(Native() / "tmp"));
}

TEST_F(SoFixUtilityTest, TheNativeCopyPassesIgnoringLetterCaseAndAMissingOrWrongCopyFetchesItsPackage)
{
    WriteText(Native() / "libgame.so", "library 1");
    WriteText(Native() / "global-metadata.dat", "metadata 1");
    AddRow("arm", {{"libgame.so", Upper(Md5("library 1"))}});
    AddRow("global_metadata", {{"global-metadata.dat", Md5("metadata 1")}});
    EXPECT_EQ(Check(), SoFixUtility::skipDownLoad);
    EXPECT_FALSE(restart);

    WriteText(Native() / "global-metadata.dat", "metadata 0");
    EXPECT_EQ(Check(), SoFixUtility::datDownLoad);
    EXPECT_FALSE(so);
    ASSERT_TRUE(dat);
    EXPECT_EQ(dat->ID, "global_metadata");
    // The working copy shares the row's file records.
    EXPECT_EQ(dat->data.front(), SoVersionDataPool::Instance().Get("global_metadata")->data.front());
    // The working copy's package goes to the temporary folder; the row itself keeps no folder.
    EXPECT_EQ(dat->savePath, SoFixUtility::soDataPath());
    EXPECT_FALSE(dat->savePath.empty());
    EXPECT_EQ(SoVersionDataPool::Instance().Get("global_metadata")->savePath, "");

    std::filesystem::remove(Native() / "libgame.so");
    EXPECT_EQ(Check(), SoFixUtility::allDownLoad);
    EXPECT_TRUE(m_Log.Contains("libgame.so文件不存在"));
}

TEST_F(SoFixUtilityTest, ThePackagesOwnDigestRemovesTheOutsideCopyAndAsksForARestart)
{
    const std::string sign = Md5("library in the package");
    AddRow("arm", {{"libgame.so", sign}});
    PackageDigests({"broken", "armlibgame.so#" + sign});
    WriteText(Native() / "libgame.so", "an outside copy");
    EXPECT_EQ(Check(), SoFixUtility::skipDownLoad);
    EXPECT_TRUE(restart);
    EXPECT_FALSE(std::filesystem::exists(Native() / "libgame.so"));
    EXPECT_TRUE(m_Log.Contains("NetVerificationCode format error"));

    EXPECT_EQ(Check(), SoFixUtility::skipDownLoad);
    EXPECT_FALSE(restart) << "no outside copy left to remove";

    // The package's entry counts only with the same letter case; the native test then fails.
    PackageDigests({"armlibgame.so#" + Upper(sign)});
    EXPECT_EQ(Check(), SoFixUtility::soDownLoad);
    ASSERT_TRUE(so);
    EXPECT_EQ(so->ID, "arm");
}

TEST_F(SoFixUtilityTest, TheFirstFailingFileEndsItsStageAndLaterFilesAreNotTouched)
{
    const std::string later = Md5("later");
    AddRow("arm", {{"libfirst.so", Md5("first")}, {"liblater.so", later}});
    PackageDigests({"armliblater.so#" + later});
    WriteText(Native() / "liblater.so", "an outside copy");
    EXPECT_EQ(Check(), SoFixUtility::soDownLoad);
    EXPECT_FALSE(restart);
    EXPECT_TRUE(std::filesystem::exists(Native() / "liblater.so"));
}

TEST_F(SoFixUtilityTest, RowsWithoutFilesPassAndATestServerFallsBackToTheProductionRows)
{
    AddRow("global_metadata", {});
    EXPECT_EQ(Check(), SoFixUtility::skipDownLoad);

    AddRow("arm", {{"libgame.so", Md5("new")}});
    EXPECT_EQ(Check(true), SoFixUtility::soDownLoad);
    ASSERT_TRUE(so);
    EXPECT_EQ(so->ID, "arm");
    EXPECT_TRUE(m_Log.Contains("取测试下载数据"));
    EXPECT_TRUE(m_Log.Contains("取正式下载数据"));
}

TEST_F(SoFixUtilityTest, AFileWithoutADigestFailsTheCheckAndAsksForItsPackage)
{
    AddRow("global_metadata", {});
    AddRow("arm", {{"libgame.so", ""}, {"liblater.so", Md5("later")}});
    WriteText(Native() / "libgame.so", "whatever lies there");
    WriteText(Native() / "liblater.so", "later");
    EXPECT_EQ(Check(), SoFixUtility::soDownLoad);
    ASSERT_TRUE(so);
    EXPECT_EQ(so->ID, "arm");
    EXPECT_TRUE(m_Log.Contains("0 :libgame.so 无签名信息"));
    EXPECT_TRUE(m_Log.Contains("0 :libgame.so 需要更新"));
    EXPECT_FALSE(restart);
}

TEST_F(SoFixUtilityTest, ANameOutsideTheNativeFolderIsNeverLookedAtOrDeleted)
{
    WriteText(m_Files.Path() / "outside.so", "outside");
    const std::string sign = Md5("outside");
    for (const std::string& name : {std::string("../outside.so"), (m_Files.Path() / "outside.so").string()})
    {
        SoVersionDataPool::Instance().Clear();
        AddRow("arm", {{name, sign}});
        PackageDigests({"arm" + name + "#" + sign});
        EXPECT_EQ(Check(), SoFixUtility::soDownLoad) << name;
        EXPECT_FALSE(restart) << name;
        EXPECT_EQ(ReadText(m_Files.Path() / "outside.so"), "outside") << name;
    }
    EXPECT_TRUE(m_Log.Contains("is refused"));
}

TEST_F(SoFixUtilityTest, TheMoveChecksEveryDigestFirstAndLeavesAMatchingTargetInPlace)
{
    AddRow("arm", {{"libgame.so", Md5("new library")}, {"libsame.so", Md5("same")}});
    AddRow("global_metadata", {{"global-metadata.dat", Md5("new metadata")}});
    SoFixUtility::Init();
    WriteText(Native() / "libgame.so", "old library");
    WriteText(Native() / "libsame.so", "same");
    WriteText(Native() / "tmp/libsame.so", "same");
    WriteText(Native() / "tmp/libgame.so", "new library");
    WriteText(Native() / "tmp/global-metadata.dat", "tampered metadata");
    int moved = -1;
    EXPECT_FALSE(SoFixUtility::CopyAllSoToJniLibs(false, moved));
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(ReadText(Native() / "libgame.so"), "old library") << "nothing moves while one file fails";

    WriteText(Native() / "tmp/global-metadata.dat", "new metadata");
    EXPECT_TRUE(SoFixUtility::CopyAllSoToJniLibs(false, moved));
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(ReadText(Native() / "libgame.so"), "new library");
    EXPECT_EQ(ReadText(Native() / "global-metadata.dat"), "new metadata");
    EXPECT_TRUE(std::filesystem::exists(Native() / "tmp/libsame.so")) << "the matching target stays";
    EXPECT_FALSE(std::filesystem::exists(Native() / "tmp/libgame.so"));
}

TEST_F(SoFixUtilityTest, WithoutANativeFolderNoFileIsTouched)
{
    m_Activity->SetFilesDir("");
    CorvaFramework::ClassState::ResetAll();
    Platform::Android::MainActivity::SetRunning(m_Activity);
    AddRow("arm", {{"libgame.so", Md5("x")}});
    EXPECT_EQ(Check(), SoFixUtility::soDownLoad);
    EXPECT_EQ(SoFixUtility::soDataPath(), "");
    int moved = -1;
    EXPECT_FALSE(SoFixUtility::CopyAllSoToJniLibs(false, moved));
    EXPECT_FALSE(std::filesystem::exists("tmp"));
}

class SoVersionConfigTest : public NativeUpdateTest::DeviceTest
{
protected:
    static bool Read(const std::string& text)
    {
        return CorvaGame::SoVersionConfig::Instance().Read(
            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
};

TEST_F(SoVersionConfigTest, ReadRefillsThePoolAndKeepsItForTextThatIsNoDocument)
{
    const std::string list = "<root><content ID=\"arm\" Size=\"abc\"><data/><data Sign=\"s\" Name=\"n\" "
                             "Size=\"3\"/></content><content ID=\"arm\"/><content ID=\"x86\"/></root>";
    EXPECT_TRUE(Read(list));
    EXPECT_TRUE(Read(list));
    SoVersionDataPool& pool = SoVersionDataPool::Instance();
    ASSERT_EQ(pool.Count(), 2);
    const auto arm = pool.Get("arm");
    EXPECT_EQ(arm->Size, 0);
    EXPECT_EQ(arm->Version, "0");
    ASSERT_EQ(arm->data.size(), 2u);
    EXPECT_EQ(arm->data[0]->Sign, "");
    EXPECT_EQ(arm->data[0]->Name, "");
    EXPECT_EQ(arm->data[1]->Size, 3);
    EXPECT_TRUE(m_Log.Contains("读取SoVersion.xml成功！"));

    EXPECT_TRUE(Read("<root><content"));
    EXPECT_TRUE(Read(""));
    EXPECT_EQ(pool.Count(), 2);

    EXPECT_TRUE(Read("<root/>"));
    EXPECT_EQ(pool.Count(), 0);
}

} // namespace
