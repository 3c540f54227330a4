/*
 * Builds one fixed list of table names on the first call and hands out the same list by reference
 * after that. C++ makes this first initialisation thread-safe, and moving a name here moves its
 * table's turn in loading.
 */
#include "framework/config/FrameworkSettingDataPoolsInfo.h"

namespace CorvaFramework
{

// The framework loads them all before its kernels start.
const std::vector<std::string>& FrameworkSettingDataPoolsInfo::SlotNames()
{
    static const std::vector<std::string> names = {
        "FrameworkGlobalConfigDataPool",
        "BundleInfoDataPool",
        "BundleDependenciesDataPool",
        "GUIAtlasDataPool",
        "LuaFileDataPool",
        "LuaFileCorrespondenceDataPool",
        "FrameworkLangDataPool",
        "GUITweenInfoDataPool",
        "AnimSettingDataPool",
        "ParticleCfgDataPool",
        "AudioCFGDataPool",
        "FontFileDataPool",
        "SceneLogicDataPool",
    };
    return names;
}

} // namespace CorvaFramework
