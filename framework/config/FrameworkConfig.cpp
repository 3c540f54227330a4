#include "framework/config/FrameworkConfig.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "framework/base/ClassStatic.h"
#include "framework/config/ConfigText.h"
#include "framework/device/PlatformUtility.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/DataSerializeTypes.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/Utf16.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaFramework
{

namespace
{

using Platform::Engine::EngineLog;
using Platform::Runtime::TypeOf;

using BaseParameterRecord = Pair<BaseParameterType, std::string>;
using PathRecord = Pair<PathType, std::string>;

// The settings document shipped with the client: every kind the client uses, in source form, written
// relative to the editor's working folder.
constexpr const char* kBuiltInDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<conf>
  <Base>
    <Key Key="Company" Value="Corva"/>
    <Key Key="Product" Value="CorvaClient"/>
    <Key Key="PackageName" Value="com.corva.client"/>
    <Key Key="BundleVersion" Value="1.0.0"/>
  </Base>
  <Paths>
    <Path Key="_ArtResource" Value="../../ArtResource/"/>
    <Path Key="Scene" Value="../../ArtResource/Scene/"/>
    <Path Key="Fight" Value="../../Fight/"/>
    <Path Key="Font" Value="../../ArtResource/Font/"/>
    <Path Key="Role" Value="../../Role/"/>
    <Path Key="Effect" Value="../../Effect/"/>
    <Path Key="Shader" Value="../../ArtResource/Shader/"/>
    <Path Key="Audio" Value="../../ArtResource/Audio/"/>
    <Path Key="Weapon" Value="../../Weapon/"/>
    <Path Key="UIAltas" Value="../../ArtResource/UIAtlas/"/>
    <Path Key="EditorFrameworkSetting" Value="../../Editor/Config/FrameworkSetting/"/>
    <Path Key="EditorGameSetting" Value="../../Editor/Config/GameSetting/"/>
    <Path Key="EditorDB" Value="../../Editor/Config/DB/"/>
    <Path Key="FrameworkSetting" Value="../../Config/FrameworkSetting/"/>
    <Path Key="GameSetting" Value="../../Config/GameSetting/"/>
    <Path Key="DB" Value="../../Config/DB/"/>
    <Path Key="Resource" Value="../../Resource/"/>
    <Path Key="Script" Value="../../Script/Logic/"/>
    <Path Key="GUIScript" Value="../../Script/GUI/"/>
    <Path Key="LuaLib" Value="../../Script/LuaLib/"/>
    <Path Key="AdditionScript" Value="../../Script/Addition/"/>
    <Path Key="MovieScript" Value="../../Script/Movie/"/>
    <Path Key="SceneData" Value="../../Scene/SceneData/"/>
    <Path Key="LuaJit" Value="../../Tools/LuaJit/"/>
    <Path Key="LuaJit64" Value="../../Tools/LuaJit64/"/>
    <Path Key="Build" Value="../../Build/"/>
    <Path Key="TestClient" Value="../../PreviewProject/"/>
    <Path Key="ScatterUIImage" Value="../../ScatterUIImage/"/>
    <Path Key="Launcher" Value="../../Launcher/"/>
    <Path Key="Terrain" Value="../../Scene/Terrain/"/>
  </Paths>
</conf>
)";

struct FrameworkConfigState
{
    std::mutex createLock;
    std::unique_ptr<FrameworkConfig> instance;
    std::mutex foldersLock;
    std::optional<std::string> streamingAssetsPath;
    std::optional<std::string> persistentDataPath;
    std::function<std::optional<std::string>(const std::string&)> loader;
    bool editor = false;
};

void ResetState(FrameworkConfigState& s)
{
    {
        std::lock_guard created(s.createLock);
        s.instance.reset();
    }
    std::lock_guard guard(s.foldersLock);
    s.streamingAssetsPath.reset();
    s.persistentDataPath.reset();
    s.loader = nullptr;
    s.editor = false;
    FrameworkConfig::IgnoreResourceDownload = false;
    FrameworkConfig::IgnoreResourceDownloadEx = false;
    FrameworkConfig::NeedCheckWhetherInZipConfig = false;
}

FrameworkConfigState& State()
{
    return ClassStatic<FrameworkConfigState>(&ResetState);
}

// Names of the kinds and parameters, so the document may write them by name.
void RegisterRecordTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       using namespace Platform::Runtime;
                       DataSerializeTypes::Register();
                       TypeRegistry& registry = TypeRegistry::Instance();
                       if (registry.Find(typeid(PathType)) == nullptr)
                       {
                           static constexpr const char* names[] = {"UnKnown",
                                                                   "_ArtResource",
                                                                   "Scene",
                                                                   "Fight",
                                                                   "Font",
                                                                   "Role",
                                                                   "Effect",
                                                                   "Shader",
                                                                   "Audio",
                                                                   "Weapon",
                                                                   "UIAltas",
                                                                   "EditorFrameworkSetting",
                                                                   "EditorGameSetting",
                                                                   "EditorDB",
                                                                   "FrameworkSetting",
                                                                   "GameSetting",
                                                                   "DB",
                                                                   "Resource",
                                                                   "Script",
                                                                   "GUIScript",
                                                                   "LuaLib",
                                                                   "AdditionScript",
                                                                   "MovieScript",
                                                                   "SceneData",
                                                                   "LuaJit",
                                                                   "LuaJit64",
                                                                   "Build",
                                                                   "TestClient",
                                                                   "ScatterUIImage",
                                                                   "Launcher",
                                                                   "Terrain",
                                                                   "Count"};
                           auto builder = DefineEnum<PathType>("CorvaFramework.PathType");
                           for (int32_t i = 0; i <= static_cast<int32_t>(PathType::Count); ++i)
                           {
                               builder.Member(names[i], static_cast<PathType>(i));
                           }
                           builder.Register();
                       }
                       if (registry.Find(typeid(BaseParameterType)) == nullptr)
                       {
                           DefineEnum<BaseParameterType>("CorvaFramework.BaseParameterType")
                               .Member("Company", BaseParameterType::Company)
                               .Member("Product", BaseParameterType::Product)
                               .Member("PackageName", BaseParameterType::PackageName)
                               .Member("BundleVersion", BaseParameterType::BundleVersion)
                               .Member("Count", BaseParameterType::Count)
                               .Register();
                       }
                       if (registry.Find(typeid(BaseParameterRecord)) == nullptr)
                       {
                           DefineClass<BaseParameterRecord>(
                               GenericTypeName<BaseParameterType, std::string>("CorvaFramework.Pair`2"))
                               .Serializable()
                               .Field("Key", &BaseParameterRecord::Key)
                               .Field("Value", &BaseParameterRecord::Value)
                               .Register();
                       }
                       if (registry.Find(typeid(PathRecord)) == nullptr)
                       {
                           DefineClass<PathRecord>(
                               GenericTypeName<PathType, std::string>("CorvaFramework.Pair`2"))
                               .Serializable()
                               .Field("Key", &PathRecord::Key)
                               .Field("Value", &PathRecord::Value)
                               .Register();
                       }
                   });
}

// The kinds that exist in the source form only.
bool HasDeviceForms(PathType type)
{
    switch (type)
    {
    case PathType::_ArtResource:
    case PathType::Scene:
    case PathType::Font:
    case PathType::Shader:
    case PathType::Audio:
    case PathType::UIAltas:
    case PathType::EditorFrameworkSetting:
    case PathType::EditorGameSetting:
    case PathType::EditorDB:
    case PathType::LuaJit:
    case PathType::LuaJit64:
    case PathType::Build:
        return false;
    default:
        return true;
    }
}

// The folder below both device roots: the source form after its last "." and the separator after it.
std::string RelativePart(const std::string& value)
{
    const size_t dot = value.rfind('.');
    const size_t start = dot == std::string::npos ? 1 : dot + 2;
    if (start > value.size())
    {
        throw std::out_of_range("the folder \"" + value + "\" has no part below its parent steps");
    }
    return value.substr(start);
}

} // namespace

std::string FrameworkConfig::streamingAssetsPath()
{
    FrameworkConfigState& state = State();
    std::lock_guard guard(state.foldersLock);
    if (!state.streamingAssetsPath)
    {
        state.streamingAssetsPath = Platform::Engine::Application::StreamingAssetsPath();
    }
    return *state.streamingAssetsPath;
}

std::string FrameworkConfig::persistentDataPath()
{
    FrameworkConfigState& state = State();
    std::lock_guard guard(state.foldersLock);
    if (!state.persistentDataPath)
    {
        state.persistentDataPath = Platform::Engine::Application::PersistentDataPath();
    }
    return *state.persistentDataPath;
}

std::string FrameworkConfig::FirstPackagePath()
{
    return streamingAssetsPath() + "/Resource/" + FirstPackageName;
}

std::string FrameworkConfig::UnPackFirstPackagePath()
{
    return persistentDataPath() + "/Resource/" + PlatformName() + "/";
}

FrameworkConfig& FrameworkConfig::Instance()
{
    FrameworkConfigState& state = State();
    FrameworkConfig* instance = nullptr;
    {
        std::lock_guard guard(state.createLock);
        if (state.instance)
        {
            return *state.instance;
        }
        state.instance = std::make_unique<FrameworkConfig>();
        instance = state.instance.get();
    }
    // Outside the creation lock: a failed load reaches this caller and leaves the instance in place.
    instance->Load();
    return *instance;
}

FrameworkConfig::FrameworkConfig()
    : VersionFile(persistentDataPath() + "/version.data"), TempFile(persistentDataPath() + "/TempFile")
{
}

void FrameworkConfig::SetResourceLoader(std::function<std::optional<std::string>(const std::string&)> loader)
{
    State().loader = std::move(loader);
}

std::string FrameworkConfig::PlatformName()
{
    return PlatformUtility::GetPlatformName();
}

void FrameworkConfig::SetEditorMode(bool editor)
{
    State().editor = editor;
}

std::string FrameworkConfig::PathRecordValue(PathType type, std::string value) const
{
    value = PathUtility::FixedPathSeparators(value, true);
    const auto substitute = [&](const std::string& branch, const char* folder)
    {
        if (!branch.empty())
        {
            value = ConfigText::ReplaceAll(value, folder, "/" + branch + "/");
            EngineLog::Log(value);
        }
    };
    switch (type)
    {
    case PathType::FrameworkSetting:
    case PathType::GameSetting:
    case PathType::DB:
        substitute(BranchConfig(), "/Config/");
        break;
    case PathType::Resource:
        value = PathUtility::Combine(value, PlatformName(), true);
        substitute(BranchRes(), "/Resource/");
        break;
    case PathType::Script:
    case PathType::GUIScript:
    case PathType::LuaLib:
    case PathType::AdditionScript:
    case PathType::MovieScript:
        substitute(BranchScript(), "/Script/");
        break;
    case PathType::SceneData:
        substitute(BranchSceneData(), "/Scene/");
        break;
    case PathType::TestClient:
        substitute(BranchPreview(), "/PreviewProject/");
        break;
    default:
        break;
    }
    return value;
}

void FrameworkConfig::BuildDeviceForms()
{
    m_BuildPaths.clear();
    m_BuildPersistentPaths.clear();
    for (const auto& [type, value] : m_Paths)
    {
        if (!HasDeviceForms(type))
        {
            continue;
        }
        const std::string relative = RelativePart(value);
        m_BuildPaths[type] = PathUtility::Combine(streamingAssetsPath(), relative, false);
        m_BuildPersistentPaths[type] = PathUtility::Combine(persistentDataPath(), relative, false);
    }
}

bool FrameworkConfig::Load()
{
    std::lock_guard guard(m_Lock);
    m_BaseParameter.clear();
    m_Paths.clear();
    const auto& loader = State().loader;
    const std::optional<std::string> text =
        loader ? loader(Path) : std::optional<std::string>(std::string(kBuiltInDocument));
    if (!text)
    {
        throw std::runtime_error(std::string("the settings resource ") + Path + " is missing");
    }

    RegisterRecordTypes();
    AddAssignRootNodePath("conf");
    SetDB("conf/Base/Key", TypeOf<BaseParameterRecord>());
    SetDB("conf/Paths/Path", TypeOf<PathRecord>());
    SetDB("conf/Keys/Key", TypeOf<StringPair>());
    if (ReadText(*text))
    {
        for (const XmlDBList& section : NodeDatas())
        {
            for (const XmlDB& record : section)
            {
                if (record.Key == &TypeOf<BaseParameterRecord>())
                {
                    const auto parameter =
                        Platform::Runtime::BoxTraits<std::shared_ptr<BaseParameterRecord>>::FromBoxed(
                            record.Value);
                    m_BaseParameter[parameter->Key] = parameter->Value;
                }
                else if (record.Key == &TypeOf<PathRecord>())
                {
                    const auto path =
                        Platform::Runtime::BoxTraits<std::shared_ptr<PathRecord>>::FromBoxed(record.Value);
                    std::string value = PathRecordValue(path->Key, path->Value);
                    if (!m_Paths.emplace(path->Key, std::move(value)).second)
                    {
                        throw std::invalid_argument(Platform::Runtime::Format(
                            "the folder kind {0} is written twice", static_cast<int32_t>(path->Key)));
                    }
                }
                else if (record.Key == &TypeOf<StringPair>())
                {
                    const auto key =
                        Platform::Runtime::BoxTraits<std::shared_ptr<StringPair>>::FromBoxed(record.Value);
                    m_Key = Pair<std::string, std::string>(key->Key.value_or(""), key->Value.value_or(""));
                }
            }
        }
    }
    BuildDeviceForms();
    return true;
}

void FrameworkConfig::LoadIfEmpty()
{
    if (m_Paths.empty())
    {
        Load();
    }
}

std::string FrameworkConfig::Lookup(const std::map<PathType, std::string>& map, PathType type,
                                    const std::string& fallback)
{
    const auto found = map.find(type);
    return found == map.end() ? fallback : found->second;
}

std::string FrameworkConfig::GetPath(PathType type)
{
    std::lock_guard guard(m_Lock);
    LoadIfEmpty();
    return Lookup(State().editor ? m_Paths : m_BuildPaths, type, "");
}

std::string FrameworkConfig::GetFullPath(PathType type)
{
    std::lock_guard guard(m_Lock);
    LoadIfEmpty();
    return Lookup(m_BuildPaths, type, streamingAssetsPath());
}

std::string FrameworkConfig::GetPersistentPath(PathType type)
{
    std::lock_guard guard(m_Lock);
    LoadIfEmpty();
    return Lookup(m_BuildPersistentPaths, type, persistentDataPath());
}

std::string FrameworkConfig::GetSrcPath(PathType type)
{
    std::lock_guard guard(m_Lock);
    try
    {
        LoadIfEmpty();
    }
    catch (const std::exception& e)
    {
        CDebug::Log(std::string("错误： ") + e.what());
    }
    return Lookup(m_Paths, type, "");
}

std::string FrameworkConfig::GetBaseParameter(BaseParameterType type)
{
    std::lock_guard guard(m_Lock);
    LoadIfEmpty();
    const auto found = m_BaseParameter.find(type);
    return found == m_BaseParameter.end() ? std::string() : found->second;
}

Pair<std::string, std::string> FrameworkConfig::PublicKeyOne() const
{
    std::lock_guard guard(m_Lock);
    if (!m_Key.Key.empty())
    {
        return m_Key;
    }
    // The shipped document carries no key pair: it is a deployment setting.
    return Pair<std::string, std::string>(DeploymentSettings::GetSecret(PublicKeySetting, ""),
                                          DeploymentSettings::GetSecret(PublicIvSetting, ""));
}

std::string FrameworkConfig::CombineScriptPath(const std::string& path) const
{
    std::string combined = PathUtility::Combine(streamingAssetsPath(), path, true);
    if (!combined.empty())
    {
        combined.pop_back();
    }
    return combined;
}

std::string FrameworkConfig::BranchValue(const std::string& value) const
{
    return m_IsBranch ? value : std::string();
}
std::string FrameworkConfig::BranchConfig() const
{
    return BranchValue(m_BranchConfig);
}
std::string FrameworkConfig::BranchScript() const
{
    return BranchValue(m_BranchScript);
}
std::string FrameworkConfig::BranchRes() const
{
    return BranchValue(m_BranchRes);
}
std::string FrameworkConfig::BranchPreview() const
{
    return BranchValue(m_BranchPreview);
}
std::string FrameworkConfig::BranchSceneData() const
{
    return BranchValue(m_BranchSceneData);
}
void FrameworkConfig::SetBranchConfig(std::string value)
{
    m_BranchConfig = std::move(value);
}
void FrameworkConfig::SetBranchScript(std::string value)
{
    m_BranchScript = std::move(value);
}
void FrameworkConfig::SetBranchRes(std::string value)
{
    m_BranchRes = std::move(value);
}
void FrameworkConfig::SetBranchPreview(std::string value)
{
    m_BranchPreview = std::move(value);
}
void FrameworkConfig::SetBranchSceneData(std::string value)
{
    m_BranchSceneData = std::move(value);
}
bool FrameworkConfig::IsBranch() const
{
    return m_IsBranch;
}

bool FrameworkConfig::branchCheck()
{
    const std::string file =
        PathUtility::GetFullPath(PathUtility::FixedPathSeparators("..\\branch_config.txt", false), false);
    EngineLog::Log(file);
    const std::optional<std::vector<uint8_t>> bytes = ObjectBytes::ReadWholeFile(file);
    if (!bytes)
    {
        EngineLog::LogError(Platform::Runtime::Format("{0} 不存在", file));
        return false;
    }
    m_BranchConfig.clear();
    m_BranchScript.clear();
    m_BranchRes.clear();
    m_BranchPreview.clear();
    m_BranchSceneData.clear();
    const std::string text = ObjectBytes::FileText(*bytes);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (lines.empty())
    {
        EngineLog::LogError(Platform::Runtime::Format("{0} 无法使用", file));
        return false;
    }
    struct Switch
    {
        const char* prefix;
        std::string FrameworkConfig::*field;
        std::string (FrameworkConfig::*value)() const;
    };
    const Switch switches[] = {
        {"config", &FrameworkConfig::m_BranchConfig, &FrameworkConfig::BranchConfig},
        {"script", &FrameworkConfig::m_BranchScript, &FrameworkConfig::BranchScript},
        {"resource", &FrameworkConfig::m_BranchRes, &FrameworkConfig::BranchRes},
        {"previewProject", &FrameworkConfig::m_BranchPreview, &FrameworkConfig::BranchPreview},
        {"sceneData", &FrameworkConfig::m_BranchSceneData, &FrameworkConfig::BranchSceneData},
    };
    for (const std::string& raw : lines)
    {
        const std::string line = std::string(Utf16::TrimWhiteSpace(raw));
        if (line.empty() || line.starts_with("#"))
        {
            continue;
        }
        if (line.starts_with("isBranch"))
        {
            std::string flag = ConfigText::LowerAscii(
                std::string(Utf16::TrimWhiteSpace(ConfigText::ReplaceAll(line, "isBranch=", ""))));
            m_IsBranch = flag == "true";
            EngineLog::Log(Platform::Runtime::Format("is Branch  : {0}", m_IsBranch));
            continue;
        }
        const auto match = std::find_if(std::begin(switches), std::end(switches),
                                        [&](const Switch& s) { return line.starts_with(s.prefix); });
        if (match == std::end(switches))
        {
            EngineLog::LogError(Platform::Runtime::Format("{0} 未知", line));
            continue;
        }
        this->*(match->field) = ConfigText::ReplaceAll(line, std::string(match->prefix) + "=", "");
        EngineLog::Log(Platform::Runtime::Format("Branch using : {0}", (this->*(match->value))()));
    }
    return true;
}

} // namespace CorvaFramework
