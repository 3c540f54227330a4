/*
 * Turns script paths into kinds and kinds into folder types, and supplies the cipher pair and the
 * native library folder from settings and the engine. A path goes through GetScriptType, whose
 * result GetPathType converts; the script file cache uses this chain when a caller gives no kind.
 * Nothing here keeps state between calls.
 */
#include "framework/lua/LuaDefine.h"

#include <array>

#include "framework/settings/DeploymentSettings.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

std::string LuaDefine::DEFULT_KEY()
{
    return DeploymentSettings::GetSecret(KeySetting, "wm3kbnxc#2fs&v8pj+4t!ghd");
}

std::string LuaDefine::DEFULT_IV()
{
    return DeploymentSettings::GetSecret(IvSetting, "Tn2bNb2Pd+Bx4Fr4Ei2ZlD==");
}

std::string LuaDefine::LuaLibraryDir()
{
    return Platform::Engine::Application::StreamingAssetsPath() + "/Client/Framework/Modules/Lua/";
}

ScriptType LuaDefine::GetScriptType(std::string_view file)
{
    std::string path(file);
    for (char& c : path)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    // The closing slash lets a path that ends at its kind folder still have a second separator:
    // "Lua/Script" becomes "Lua/Script/" and yields Script, while a lone "Script" has one
    // separator and yields None.
    if (path.empty() || path.back() != '/')
    {
        path += '/';
    }
    const size_t first = path.find('/');
    const size_t second = path.find('/', first + 1);
    if (second == std::string::npos)
    {
        return ScriptType::None;
    }
    // For "Lua/GUIScript/Foo.lua" the separators sit at 3 and 13, so nine characters from 4 are
    // taken: "GUIScript". The comparison below is case-sensitive.
    const std::string_view kind = std::string_view(path).substr(first + 1, second - first - 1);
    static constexpr std::array<std::pair<std::string_view, ScriptType>, 6> kNames{{
        {"None", ScriptType::None},
        {"LuaLib", ScriptType::LuaLib},
        {"Script", ScriptType::Script},
        {"GUIScript", ScriptType::GUIScript},
        {"MovieScript", ScriptType::MovieScript},
        {"AdditionScript", ScriptType::AdditionScript},
    }};
    for (const auto& [name, type] : kNames)
    {
        if (name == kind)
        {
            return type;
        }
    }
    return ScriptType::None;
}

PathType LuaDefine::GetPathType(ScriptType type)
{
    switch (type)
    {
    case ScriptType::LuaLib:
        return PathType::LuaLib;
    case ScriptType::Script:
        return PathType::Script;
    case ScriptType::GUIScript:
        return PathType::GUIScript;
    case ScriptType::MovieScript:
        return PathType::MovieScript;
    case ScriptType::AdditionScript:
        return PathType::AdditionScript;
    // None lands here too, as does a number cast from a table that matches no kind.
    default:
        return PathType::UnKnown;
    }
}

std::string LuaDefine::GetScriptRelativePath(std::string_view file)
{
    const size_t at = file.find("Script");
    return std::string(at == std::string_view::npos ? file : file.substr(at));
}

const char* LuaDefine::ToString(PathType type)
{
    switch (type)
    {
    case PathType::Script:
        return "Script";
    case PathType::GUIScript:
        return "GUIScript";
    case PathType::LuaLib:
        return "LuaLib";
    case PathType::AdditionScript:
        return "AdditionScript";
    case PathType::MovieScript:
        return "MovieScript";
    case PathType::UnKnown:
        return "UnKnown";
    default:
        return "Other";
    }
}

} // namespace CorvaFramework
