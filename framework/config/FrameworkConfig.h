#pragma once
// The framework's settings: on first use it reads the settings document "Config/FrameworkConfig" (a text
// resource packed into the application) and answers, for every kind of content (PathType), its folder
// in three forms: the source form written in the document, the form under the packaged-content folder
// and the form under the persistent data folder. It also holds the build's base parameters, the key pair
// of the encrypted object store and the development-branch switches.
//
// Folder answers use "/" and end with "/"; a kind without an entry answers as each query says. Every
// query reloads while no folder is known. The tables are written only while loading and may be read
// from any thread; loading and reading are locked against each other.
//
// The client-internal GetPath overload for a terrain object, which only fails as not implemented, is left
// out: C++ has no untyped object parameter to give it, and nothing calls it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "framework/config/PathType.h"
#include "framework/config/XmlConfig.h"
#include "framework/utility/Pair.h"

namespace CorvaFramework
{

enum class BaseParameterType : int32_t
{
    Company = 0,
    Product = 1,
    PackageName = 2,
    BundleVersion = 3,
    Count = 4,
};

class FrameworkConfig : public XmlConfig<FrameworkConfig>
{
public:
    static constexpr bool TestMode = false;
    static constexpr const char* ExtraDir = "extra";
    static constexpr const char* ScriptDir = "Script";
    static constexpr const char* FirstPackageName = "data.pkg";
    // The resource name of the settings document.
    static constexpr const char* Path = "Config/FrameworkConfig";

    // Switches of the update flow and the scene and bundle loaders; false at start.
    static inline std::atomic<bool> IgnoreResourceDownload{false};
    static inline std::atomic<bool> IgnoreResourceDownloadEx{false};
    static inline std::atomic<bool> NeedCheckWhetherInZipConfig{false};

    // The engine's folders, taken when the class is first used.
    static std::string streamingAssetsPath();
    static std::string persistentDataPath();
    static std::string FirstPackagePath();
    static std::string UnPackFirstPackagePath();

    // Creates the settings on first use and loads them; a failed load reaches this caller, and the
    // instance stays with what was read.
    static FrameworkConfig& Instance();

    FrameworkConfig();

    const std::string VersionFile;
    const std::string TempFile;

    // Reads the settings document and rebuilds every table. Throws for a missing or malformed
    // document, an unknown kind or parameter name, or a kind written twice.
    bool Load() override;
    // The settings stay for the whole run.
    void Release() override {}

    // In editor mode the source form, else the packaged form; "" without an entry.
    std::string GetPath(PathType type);
    std::string EditorFrameworkSettingPath() { return GetPath(PathType::EditorFrameworkSetting); }
    std::string EditorGameSettingPath() { return GetPath(PathType::EditorGameSetting); }
    std::string EditorDBPath() { return GetPath(PathType::EditorDB); }
    std::string FrameworkSettingPath() { return GetPath(PathType::FrameworkSetting); }
    std::string GameSettingPath() { return GetPath(PathType::GameSetting); }
    std::string DBPath() { return GetPath(PathType::DB); }
    // The packaged form; the packaged-content folder itself without an entry.
    std::string GetFullPath(PathType type);
    // The persistent form; the persistent data folder itself without an entry.
    std::string GetPersistentPath(PathType type);
    // The source form, "" without an entry. A failed load is logged ("错误： " + message), not raised.
    std::string GetSrcPath(PathType type);
    std::string GetBaseParameter(BaseParameterType type);
    // Key: the cipher key text; Value: the IV text. The document's last key entry, else the deployment
    // settings below (secret; empty when not set). Never log them.
    static constexpr std::string_view PublicKeySetting = "framework.publickey.key";
    static constexpr std::string_view PublicIvSetting = "framework.publickey.iv";
    Pair<std::string, std::string> PublicKeyOne() const;
    // The packaged-content folder joined with the path, without a trailing separator.
    std::string CombineScriptPath(const std::string& path) const;

    // Read as empty unless the branch file switched branches on.
    std::string BranchConfig() const;
    std::string BranchScript() const;
    std::string BranchRes() const;
    std::string BranchPreview() const;
    std::string BranchSceneData() const;
    void SetBranchConfig(std::string value);
    void SetBranchScript(std::string value);
    void SetBranchRes(std::string value);
    void SetBranchPreview(std::string value);
    void SetBranchSceneData(std::string value);
    bool IsBranch() const;
    // Development builds: reads "..\branch_config.txt" beside the working folder before the first Load.
    bool branchCheck();

    // Where the settings document comes from (default: the one built into the application).
    static void SetResourceLoader(std::function<std::optional<std::string>(const std::string& name)> loader);
    // Whether GetPath answers the source forms, as inside the engine's editor; off on a device.
    static void SetEditorMode(bool editor);
    // The platform folder of asset bundles (PlatformUtility::GetPlatformName).
    static std::string PlatformName();

private:
    static std::string Lookup(const std::map<PathType, std::string>& map, PathType type,
                              const std::string& fallback);
    void LoadIfEmpty();
    std::string BranchValue(const std::string& value) const;
    std::string PathRecordValue(PathType type, std::string value) const;
    void BuildDeviceForms();

    mutable std::recursive_mutex m_Lock;
    std::map<PathType, std::string> m_Paths;
    std::map<PathType, std::string> m_BuildPaths;
    std::map<PathType, std::string> m_BuildPersistentPaths;
    std::map<PathType, std::string> m_BuildPersistentExtraPaths;
    std::map<BaseParameterType, std::string> m_BaseParameter;
    Pair<std::string, std::string> m_Key;
    bool m_IsBranch = false;

public:
    std::string m_BranchConfig;
    std::string m_BranchSceneData;
    std::string m_BranchScript;
    std::string m_BranchRes;
    std::string m_BranchPreview;
};

} // namespace CorvaFramework
