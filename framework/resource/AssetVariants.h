#pragma once
// The source file extensions of the assets bundles hold: their asset types, and the engine object kind a
// bundle's main asset loads as.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/serialization/AssetType.h"
#include "platform/engine/AssetBundle.h"

namespace CorvaFramework
{

class AssetVariants
{
public:
    static constexpr std::string_view Variant = "pkg";

    // Filled on first use.
    static const std::vector<std::string>& Extensions();
    static const std::map<AssetType, std::vector<std::string>>& ExtensionWithType();
    static void ClassifyResExtension();
    // Looks only at what is filled already.
    static bool IsExists(std::string_view extension);
    static AssetType Validation(std::string_view file);
    static Platform::Engine::AssetKind GetAssetTypeByPath(std::string_view assetPath);
};

} // namespace CorvaFramework
