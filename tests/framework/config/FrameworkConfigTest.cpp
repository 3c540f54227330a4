/*
 * Checks how the framework's XML document turns into folder paths, base parameters and the key
 * pair. A test installs a resource loader that supplies the document, and the first use of the
 * single config instance loads it; later changes to the document or the branch settings take
 * effect through Load. Queries then give each folder as written in the source tree, below the
 * streaming assets or below the persistent folder. The branch tests add a text file beside the
 * working folder that redirects some of these folders.
 */
#include "framework/config/FrameworkConfig.h"

#include "framework/settings/DeploymentSettings.h"

#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
using namespace CorvaFramework;
namespace fs = std::filesystem;

// Covers the accepted spellings: a value as attribute or as element text, a kind by name or by
// number ("15" is read as GameSetting), and backslashes without a closing separator. Product and
// the key pair occur twice to show which one wins, and the Path below Other must be ignored
// because it is outside Paths.
constexpr const char* kSample = R"(<?xml version="1.0"?>
<conf>
  <Base>
    <Key Key="Company" Value="Corva"/>
    <Key Key="Product" Value="First"/>
    <Key Key="Product">Second</Key>
  </Base>
  <Keys>
    <Key Key="k1" Value="v1"/>
    <Key Key="k2" Value="v2"/>
  </Keys>
  <Paths>
    <Path Key="Font" Value="../../ArtResource/Font/"/>
    <Path Key="DB" Value="../../Config/DB/"/>
    <Path Key="15" Value="..\..\Config\GameSetting"/>
    <Path Key="Resource" Value="../../Resource/"/>
    <Path Key="Script" Value="../../Script/"/>
    <Path Key="Terrain">../../Scene/Terrain/</Path>
  </Paths>
  <Other><Path Key="Launcher" Value="../../Ignored/"/></Other>
</conf>)";

class FrameworkConfigTest : public CorvaTest::EngineTest
{
protected:
    void Use(std::string document)
    {
        // The document is captured by copy because the loader is kept after this call returns. Any
        // other resource name yields an empty text, not a missing resource.
        FrameworkConfig::SetResourceLoader([document](const std::string& name) -> std::optional<std::string>
                                           { return name == "Config/FrameworkConfig" ? document : ""; });
    }
    std::string Streaming(const std::string& relative) const
    {
        return harness.StreamingAssetsPath().string() + relative;
    }
    std::string Persistent(const std::string& relative) const
    {
        return harness.PersistentDataPath().string() + relative;
    }

    CorvaTest::CDebugCapture log;
};

TEST_F(FrameworkConfigTest, EveryFolderInItsThreeForms)
{
    Use(kSample);
    // Use has to come first, as the first call of Instance loads the document.
    FrameworkConfig& config = FrameworkConfig::Instance();
    struct Case
    {
        PathType type;
        std::string source;
        std::string relative; // below both device roots; empty: source form only
    };
    // The device forms swap the leading "../.." for a root: "../../Config/DB/" becomes the
    // streaming assets path plus "/Config/DB/". Resource also gains a platform folder, and
    // GameSetting shows the slashes turned and the closing one added.
    const Case cases[] = {
        {PathType::DB, "../../Config/DB/", "/Config/DB/"},
        {PathType::GameSetting, "../../Config/GameSetting/", "/Config/GameSetting/"},
        {PathType::Resource, "../../Resource/Android/", "/Resource/Android/"},
        {PathType::Script, "../../Script/", "/Script/"},
        {PathType::Terrain, "../../Scene/Terrain/", "/Scene/Terrain/"},
    };
    for (const Case& c : cases)
    {
        const auto type = static_cast<int>(c.type);
        EXPECT_EQ(config.GetSrcPath(c.type), c.source) << type;
        EXPECT_EQ(config.GetFullPath(c.type), Streaming(c.relative)) << type;
        EXPECT_EQ(config.GetPath(c.type), Streaming(c.relative)) << type;
        EXPECT_EQ(config.GetPersistentPath(c.type), Persistent(c.relative)) << type;
    }
    EXPECT_EQ(config.DBPath(), Streaming("/Config/DB/"));
    EXPECT_EQ(config.GameSettingPath(), Streaming("/Config/GameSetting/"));

    // A kind with the source form only, and kinds without an entry.
    EXPECT_EQ(config.GetSrcPath(PathType::Font), "../../ArtResource/Font/");
    // Font has no device form, so GetPath is empty, while the two queries below put the root
    // before an empty relative part and return the bare root.
    EXPECT_EQ(config.GetPath(PathType::Font), "");
    EXPECT_EQ(config.GetFullPath(PathType::Font), harness.StreamingAssetsPath().string());
    EXPECT_EQ(config.GetPersistentPath(PathType::Font), harness.PersistentDataPath().string());
    // The sample's Launcher entry stands below Other, so the kind counts as absent.
    EXPECT_EQ(config.GetSrcPath(PathType::Launcher), "");
    EXPECT_EQ(config.GetPath(PathType::Launcher), "");

    // In editor mode GetPath answers with the source form, which gives Font a path as well.
    FrameworkConfig::SetEditorMode(true);
    EXPECT_EQ(config.GetPath(PathType::Font), "../../ArtResource/Font/");
    EXPECT_EQ(config.GetPath(PathType::DB), "../../Config/DB/");
}

TEST_F(FrameworkConfigTest, LaterParametersAndKeysWin)
{
    Use(kSample);
    FrameworkConfig& config = FrameworkConfig::Instance();
    EXPECT_EQ(config.GetBaseParameter(BaseParameterType::Company), "Corva");
    EXPECT_EQ(config.GetBaseParameter(BaseParameterType::Product), "Second");
    EXPECT_EQ(config.GetBaseParameter(BaseParameterType::BundleVersion), "");
    // Each Key below Keys replaces the pair before it, so k2 remains.
    EXPECT_EQ(config.PublicKeyOne().Key, "k2");
    EXPECT_EQ(config.PublicKeyOne().Value, "v2");
    // Joined to the streaming root and not to the Script folder, so "/Script/" does not appear in
    // the result.
    EXPECT_EQ(config.CombineScriptPath("Lua/a.lua"), Streaming("/Lua/a.lua"));
    // The package file lies directly below Resource, whereas the folder it unpacks to includes the
    // platform folder.
    EXPECT_EQ(FrameworkConfig::FirstPackagePath(), Streaming("/Resource/data.pkg"));
    EXPECT_EQ(FrameworkConfig::UnPackFirstPackagePath(), Persistent("/Resource/Android/"));
    EXPECT_EQ(config.VersionFile, Persistent("/version.data"));
}

TEST_F(FrameworkConfigTest, BrokenDocumentsFailTheLoad)
{
    struct Case
    {
        std::string document;
        const char* why;
        bool keepsFolders; // records before the failure stay, so queries do not reload
    };
    // In the first case "16" means the same kind as "DB", so the second entry clashes after the
    // first was stored. In the third, the source form is stored before the device folder fails.
    // The other two fail before anything is recorded.
    const Case cases[] = {
        {"<conf><Paths><Path Key=\"DB\" Value=\"../../a/\"/><Path Key=\"16\" "
         "Value=\"../../b/\"/></Paths></conf>",
         "a kind written twice", true},
        {"<conf><Paths><Path Key=\"Nowhere\" Value=\"../../a/\"/></Paths></conf>", "an unknown kind", false},
        {"<conf><Paths><Path Key=\"DB\"/></Paths></conf>", "a device folder without text", true},
        {"<conf><Paths>", "malformed XML", false},
    };
    Use(cases[0].document);
    EXPECT_ANY_THROW(FrameworkConfig::Instance()); // the first use raises the load's failure
    // The failed first load still left an instance, and this query is answered from the entry
    // recorded before the failure.
    EXPECT_EQ(FrameworkConfig::Instance().GetSrcPath(PathType::DB), "../../a/");
    for (const Case& c : cases)
    {
        Use(c.document);
        // Load drops the folders of the load before it; otherwise the second case would still hold
        // the first one's DB entry and its query would not reload.
        EXPECT_ANY_THROW(FrameworkConfig::Instance().Load()) << c.why;
        // The instance stays; the source query logs the reload's failure instead of raising it.
        log.Clear();
        EXPECT_EQ(FrameworkConfig::Instance().GetSrcPath(PathType::Launcher), "") << c.why;
        // With no folders recorded, the query tries another load and logs its failure; with at
        // least one recorded, it answers at once and logs nothing.
        EXPECT_EQ(log.Contains("错误： "), !c.keepsFolders) << c.why;
    }

    // A resource that is missing altogether raises a runtime_error, unlike an empty text.
    FrameworkConfig::SetResourceLoader([](const std::string&) { return std::nullopt; });
    EXPECT_THROW(FrameworkConfig::Instance().Load(), std::runtime_error);
}

TEST_F(FrameworkConfigTest, TheBuiltInDocumentNamesEveryKind)
{
    FrameworkConfig& config = FrameworkConfig::Instance();
    // Starts at 1, leaving out the value 0, and stops before Count.
    for (int32_t i = 1; i < static_cast<int32_t>(PathType::Count); ++i)
    {
        const auto type = static_cast<PathType>(i);
        const std::string source = config.GetSrcPath(type);
        EXPECT_TRUE(source.starts_with("../../") && source.ends_with("/")) << i << " " << source;
    }
    EXPECT_EQ(config.GetFullPath(PathType::FrameworkSetting), Streaming("/Config/FrameworkSetting/"));
    EXPECT_EQ(config.GetBaseParameter(BaseParameterType::PackageName), "com.corva.client");

    // The shipped document has no key pair; the deployment settings give it.
    EXPECT_EQ(config.PublicKeyOne().Key, "");
    CorvaTest::WriteFile(harness.PersistentDataPath() / "deployment.settings",
                         "framework.publickey.key = store-key\nframework.publickey.iv = store-iv\n");
    DeploymentSettings::Load("", harness.PersistentDataPath().string());
    // No Load of the config lies between this and the empty answer above, so the deployment
    // settings are consulted when the pair is asked for.
    EXPECT_EQ(config.PublicKeyOne().Key, "store-key");
    EXPECT_EQ(config.PublicKeyOne().Value, "store-iv");
    // The settings are held statically and would otherwise outlast this test.
    DeploymentSettings::Load("", "");
}

// Runs with the working folder in a fresh folder, so that "..\branch_config.txt" is beside it.
class FrameworkConfigBranchTest : public FrameworkConfigTest
{
protected:
    void SetUp() override
    {
        // The working folder belongs to the whole process, so it is saved before the change.
        // TearDown puts it back before m_Folder is destroyed, which then is no longer the current
        // folder.
        m_Saved = fs::current_path();
        fs::create_directories(m_Folder.Path() / "work");
        fs::current_path(m_Folder.Path() / "work");
    }
    void TearDown() override
    {
        fs::current_path(m_Saved);
        FrameworkConfigTest::TearDown();
    }
    void WriteBranchFile(const std::string& text)
    {
        // The parent of "work", which is ".." as seen from the test's working folder.
        CorvaTest::WriteFile(m_Folder.Path() / "branch_config.txt", text);
    }

    CorvaTest::TempFolder m_Folder;
    fs::path m_Saved;
};

TEST_F(FrameworkConfigBranchTest, BranchesRedirectTheirFolders)
{
    Use(kSample);
    FrameworkConfig& config = FrameworkConfig::Instance();
    // Setting a name does not switch branches on: the field holds "dev1", but the query stays
    // empty and the load below keeps "../../Script/".
    config.SetBranchScript("dev1");
    EXPECT_EQ(config.m_BranchScript, "dev1");
    EXPECT_EQ(config.BranchScript(), ""); // branches are off
    config.Load();
    EXPECT_EQ(config.GetSrcPath(PathType::Script), "../../Script/");

    WriteBranchFile("# development\nisBranch=true\nscript=dev1\nresource=res2\nsomething=else\n");
    // Reads the branch file and switches branches on; the folders change only with the Load that
    // follows.
    ASSERT_TRUE(config.branchCheck());
    EXPECT_TRUE(config.IsBranch());
    EXPECT_EQ(config.BranchScript(), "dev1");
    config.Load();
    EXPECT_EQ(config.GetSrcPath(PathType::Script), "../../dev1/");
    EXPECT_EQ(config.GetFullPath(PathType::Script), Streaming("/dev1/"));
    EXPECT_EQ(config.GetPersistentPath(PathType::Script), Persistent("/dev1/"));
    // The redirect replaces the folder's name and the platform folder is still appended: "res2"
    // gives "../../res2/Android/".
    EXPECT_EQ(config.GetSrcPath(PathType::Resource), "../../res2/Android/");
    EXPECT_EQ(config.GetSrcPath(PathType::DB), "../../Config/DB/");
    // An unknown entry is logged once and does not fail the check.
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Error, "something=else 未知"), 1u);
}

TEST_F(FrameworkConfigBranchTest, BranchFileProblems)
{
    Use(kSample);
    FrameworkConfig& config = FrameworkConfig::Instance();
    EXPECT_FALSE(config.branchCheck());
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Error, "不存在"), 1u);

    // An empty file fails like a missing one, but with an error of its own.
    WriteBranchFile("");
    EXPECT_FALSE(config.branchCheck());
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Error, "无法使用"), 1u);

    // A file of comments and blank lines passes the check, yet it clears values left from earlier
    // and leaves branches off.
    config.m_BranchConfig = "old";
    WriteBranchFile("# only\n  # comments\n\n");
    EXPECT_TRUE(config.branchCheck());
    EXPECT_EQ(config.m_BranchConfig, "");
    EXPECT_FALSE(config.IsBranch());
}

} // namespace
