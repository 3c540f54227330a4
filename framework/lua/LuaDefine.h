#pragma once
// Class-wide settings of the script module and the script kinds of the load list. The script cipher's
// key and IV are deployment settings (secret) whose defaults are the table files' shipped pair.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/config/PathType.h"

namespace CorvaFramework
{

// The kind of a script: the second folder of its logical path, and the load list's scriptType column.
enum class ScriptType : int32_t
{
    None = 0,
    LuaLib = 1,
    Script = 2,
    GUIScript = 3,
    MovieScript = 4,
    AdditionScript = 5,
};

class LuaDefine
{
public:
    static constexpr std::string_view KeySetting = "lua.script.key";
    static constexpr std::string_view IvSetting = "lua.script.iv";
    // Instructions one call from C++ into the scripts may run before it ends with an error.
    static constexpr std::string_view CallBudgetSetting = "lua.call.max.instructions";
    // Never log these.
    static std::string DEFULT_KEY();
    static std::string DEFULT_IV();

    // The folder of the native Lua libraries: the application's data folder (the engine's packaged
    // content folder) followed by "/Client/Framework/Modules/Lua/".
    static std::string LuaLibraryDir();
    static constexpr const char* zbsDir = "/mobdebug/";
    // LuaSocket is open only for the remote debugger of a debug build.
    static inline bool openLuaSocket = false;
    static inline bool openLuaDebugger = false;
    static constexpr bool scriptJit = false;
    static constexpr bool scriptEncry = true;

    // The kind named by the second component of the path (exact member name), else None.
    static ScriptType GetScriptType(std::string_view file);
    // UnKnown for a value outside 1..5.
    static PathType GetPathType(ScriptType type);
    // From the first "Script" to the end; the whole text when there is none.
    static std::string GetScriptRelativePath(std::string_view file);
    static const char* ToString(PathType type);

    LuaDefine() = delete;
};

} // namespace CorvaFramework
