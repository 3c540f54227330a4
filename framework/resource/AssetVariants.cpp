/*
 * Sorts asset files by extension in two ways: Validation gives the AssetType from a table built on
 * demand, and GetAssetTypeByPath gives the engine's AssetKind by fixed rules of its own. The table
 * is held twice in one shared state, as a flat list and as a map by type, and ClassifyResExtension
 * fills both together. Both lookups fold the file's extension to lower case first, so the listed
 * extensions must be written in lower case with their dot.
 */
#include "framework/resource/AssetVariants.h"

#include <algorithm>
#include <cctype>

#include "framework/base/ClassStatic.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/text/TextCase.h"
#include "framework/utility/PathUtility.h"

namespace CorvaFramework
{

namespace
{

using Platform::Engine::AssetKind;

struct VariantState
{
    std::vector<std::string> extensions;
    std::map<AssetType, std::vector<std::string>> extensionTypes;
};

// Empty containers are what make Extensions and ExtensionWithType build the table again after a
// reset.
void ResetVariants(VariantState& state)
{
    state.extensions.clear();
    state.extensionTypes.clear();
}

VariantState& State()
{
    return ClassStatic<VariantState>(&ResetVariants);
}

std::string Lower(std::string_view text)
{
    return TextCase::ToLower(text);
}

const std::vector<std::string> Pictures{".png", ".exr", ".tga", ".dds", ".psd", ".tif", ".bmp", ".jpg"};
const std::vector<std::string> Sounds{".mp3", ".wav", ".ogg"};

bool Has(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether the path lies under the source folder of the kind ("../../ArtResource/UIAtlas/" is matched as
// "ArtResource/UIAtlas/"); the folder's letter case counts, only the extension's is folded.
bool UnderSourceFolder(std::string_view path, PathType type)
{
    std::string folder = FrameworkConfig::Instance().GetSrcPath(type);
    // Each turn cuts through the first slash, 3 characters for "../" and 2 for "./", until the
    // folder starts with a real name.
    while (folder.starts_with("../") || folder.starts_with("./"))
    {
        folder.erase(0, folder.find('/') + 1);
    }
    // An empty folder would be found in every path, hence the test. The folder may stand anywhere
    // in the path, not just at its start.
    return !folder.empty() &&
           PathUtility::FixedPathSeparators(path, false).find(folder) != std::string::npos;
}

} // namespace

void AssetVariants::ClassifyResExtension()
{
    // In the table's order: the extension list follows it, not the map's key order.
    const std::pair<AssetType, std::vector<std::string>> table[] = {
        {AssetType::Prefab, {std::string(Platform::Engine::TemplateFileExtension)}},
        {AssetType::Audio, Sounds},
        {AssetType::Picture, Pictures},
        {AssetType::Material, {".mat"}},
        {AssetType::Shader, {".shader"}},
        {AssetType::Video, {".mp4"}},
        {AssetType::Data, {".txt", ".asset", ".data"}},
        {AssetType::Scene, {std::string(Platform::Engine::SceneFileExtension)}},
        {AssetType::Model, {".fbx"}},
        {AssetType::AnimationClip, {".anim"}},
        {AssetType::AnimationController, {".controller"}},
        {AssetType::Font, {".ttf"}},
    };
    VariantState& state = State();
    // Cleared first, so that a repeated call does not append the same extensions again.
    state.extensionTypes.clear();
    state.extensions.clear();
    for (const auto& [type, list] : table)
    {
        state.extensionTypes[type] = list;
        state.extensions.insert(state.extensions.end(), list.begin(), list.end());
    }
}

const std::vector<std::string>& AssetVariants::Extensions()
{
    if (State().extensions.empty())
    {
        ClassifyResExtension();
    }
    return State().extensions;
}

const std::map<AssetType, std::vector<std::string>>& AssetVariants::ExtensionWithType()
{
    if (State().extensionTypes.empty())
    {
        ClassifyResExtension();
    }
    return State().extensionTypes;
}

// Does not build the list itself, so Extensions, ExtensionWithType or ClassifyResExtension must
// have run before. The match is exact, so the extension has to come in lower case with its dot.
bool AssetVariants::IsExists(std::string_view extension)
{
    return Has(State().extensions, std::string(extension));
}

AssetType AssetVariants::Validation(std::string_view file)
{
    const std::string extension = Lower(PathUtility::GetExtension(file));
    for (const auto& [type, list] : ExtensionWithType())
    {
        if (Has(list, extension))
        {
            return type;
        }
    }
    return AssetType::Unknown;
}

AssetKind AssetVariants::GetAssetTypeByPath(std::string_view assetPath)
{
    const std::string extension = Lower(PathUtility::GetExtension(assetPath));
    if (extension == Platform::Engine::TemplateFileExtension)
    {
        return AssetKind::Template;
    }
    if (Has(Sounds, extension))
    {
        return AssetKind::Audio;
    }
    if (Has(Pictures, extension))
    {
        // A picture is a sprite only under one of these two source folders: hero.PNG in the atlas
        // folder gives Sprite, outside both Texture.
        return UnderSourceFolder(assetPath, PathType::UIAltas) || UnderSourceFolder(assetPath, PathType::Scene)
                   ? AssetKind::Sprite
                   : AssetKind::Texture;
    }
    static const std::pair<std::string_view, AssetKind> Single[] = {
        {".mat", AssetKind::Material}, {".shader", AssetKind::Shader}, {".mp4", AssetKind::Texture},
        {".txt", AssetKind::Text},     {".anim", AssetKind::Clip},     {".asset", AssetKind::Data},
        {".ttf", AssetKind::Font},
    };
    for (const auto& [known, kind] : Single)
    {
        if (extension == known)
        {
            return kind;
        }
    }
    // Extensions such as .data, .fbx and .controller end here although Validation has a type for
    // them, so callers must expect Any for listed files too.
    return AssetKind::Any;
}

} // namespace CorvaFramework
