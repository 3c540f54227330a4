#pragma once
// The kinds of content folder. The numbers are part of the interface: table pools declare 14, 15 and 16,
// the settings document may name a kind by its number, and the table file forms exempt 14 and 15 from
// the version header.

#include <cstdint>

namespace CorvaFramework
{

enum class PathType : int32_t
{
    UnKnown = 0, // the caller's path is already complete
    _ArtResource = 1,
    Scene = 2,
    Fight = 3,
    Font = 4,
    Role = 5,
    Effect = 6,
    Shader = 7,
    Audio = 8,
    Weapon = 9,
    UIAltas = 10,
    EditorFrameworkSetting = 11,
    EditorGameSetting = 12,
    EditorDB = 13,
    FrameworkSetting = 14,
    GameSetting = 15,
    DB = 16,
    Resource = 17,
    Script = 18,
    GUIScript = 19,
    LuaLib = 20,
    AdditionScript = 21,
    MovieScript = 22,
    SceneData = 23,
    LuaJit = 24,
    LuaJit64 = 25,
    Build = 26,
    TestClient = 27,
    ScatterUIImage = 28,
    Launcher = 29,
    Terrain = 30,
    Count = 31, // one past the last real kind
};

} // namespace CorvaFramework
