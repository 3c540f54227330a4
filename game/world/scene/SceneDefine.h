/*
 * Collects fixed values for the terrain slices, the cameras and the fight area, together with the
 * scene states and the jump point record. Several sizes and positions are computed from a few base
 * constants, so changing a base such as GRID_SIZE, PIX_MP or FIGHT_ORIGIN_X moves what depends on
 * it.
 */
#pragma once
// The constants of the scene and fight presentation, the scene state of the scene manager and its load
// actions, and the jump point record.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaGame
{

struct SceneDefine
{
    enum class SceneState : int32_t
    {
        None = 0,
        LoadConfig = 1,
        LoadBaseScene = 2,
        LoadFirstView = 3,
        Running = 4,
        Unload = 5,
    };

    // One jump point of a map; Range is the server tile rectangle in which it reacts.
    struct JumpPointData
    {
        uint16_t ID = 0;
        Platform::Engine::Rect Range;
        bool State = false;
        int32_t EffectID = 0;
    };

    static constexpr bool IS_LOAD_SCENE_ALL_TERRAIN = false;
    static constexpr bool IS_SHOW_LOADING = false;
    static constexpr int32_t ONE_ATLAS_SIZE = 256;
    static constexpr int32_t LIT_PIC_SIZE = 256;
    static constexpr int32_t GRID_SIZE = 16;
    static constexpr float PIX_MP = 100.0f;
    // The reciprocal of PIX_MP, written out by hand: the two must be changed together.
    static constexpr float PIX_MP_X = 0.01f;
    // 16 / 100 = 0.16, equal to SceneData::DefaultTileSize. A map file can set another tile size,
    // which this constant does not follow.
    static constexpr float GRID_SIZE_DISTANCE = static_cast<float>(GRID_SIZE) / PIX_MP;
    // 1 / 0.16 = 6.25, so dividing by the grid distance can be done as a multiplication.
    static constexpr float GRID_SIZE_DISTANCE_X = 1.0f / GRID_SIZE_DISTANCE;
    // 256 / 100 = 2.56, the width of 16 grid steps of 0.16; the reciprocal below is about 0.39.
    static constexpr float LIT_PIC_PIX = static_cast<float>(LIT_PIC_SIZE) / PIX_MP;
    static constexpr float LIT_PIC_PIX_X = 1.0f / LIT_PIC_PIX;
    static constexpr std::string_view TERRAIN_SLICE = "MapSlice";
    static constexpr float CAMERA_SIZE = 3.6f;
    static constexpr float FIGHT_CAMERA_SIZE = 3.8f;
    static constexpr int32_t ORIROT_X = 30;
    static constexpr int32_t FIGHT_ORIROT_X = 25;
    // Single precision, as the positions that use them.
    static inline const float SCALE_Z = std::sin(static_cast<float>(ORIROT_X) / 180.0f * 3.1415927f);
    // Uses the complementary angle: 90 - 30 = 60 degrees gives about 0.866.
    static inline const float SCALE_Y = std::sin(static_cast<float>(90 - ORIROT_X) / 180.0f * 3.1415927f);
    static constexpr float ROLE_HEIGHT = 0.0f;
    // SceneData::CurSceneName appends this to the scene name, so "a" is loaded as "a_TMPSCENE".
    static constexpr std::string_view SCENE_LOAD_EXT = "_TMPSCENE";
    static constexpr int32_t PC_WIDTH = 1024;
    static constexpr int32_t PC_HEIGHT = 768;
    static constexpr int32_t FIGHT_ORIGIN_X = -1000;
    static constexpr int32_t FIGHT_ORIGIN_Z = -1000;
    // An offset from the fight origin, as are the two positions below: x is -1000 - 3.43 =
    // -1003.43 and z is -1000 + 1.1 = -998.9.
    static constexpr Platform::Engine::Vector3 ENEMY_CENTER_POS{static_cast<float>(FIGHT_ORIGIN_X) + -3.43f, 0.0f,
                                                                static_cast<float>(FIGHT_ORIGIN_Z) + 1.1f};
    static constexpr Platform::Engine::Vector3 OUR_CENTER_POS{static_cast<float>(FIGHT_ORIGIN_X) + 3.61f, 0.0f,
                                                              static_cast<float>(FIGHT_ORIGIN_Z) + -3.19f};
    static constexpr Platform::Engine::Vector3 FIGHT_SCENE_CENTER_POS{static_cast<float>(FIGHT_ORIGIN_X) + 0.22f, 0.0f,
                                                                      static_cast<float>(FIGHT_ORIGIN_Z) + -0.39f};
    // 150 and -30 differ by 180 degrees, so the two sides face opposite ways; turning one means
    // turning the other.
    static constexpr Platform::Engine::Vector3 ENEMY_ROTATION{0.0f, 150.0f, 0.0f};
    static constexpr Platform::Engine::Vector3 OUR_ROTATION{0.0f, -30.0f, 0.0f};
    static constexpr float FIGHT_SCENE_SCALE_X = 20.0f;
    static constexpr float FIGHT_SCENE_SCALE_Y = 10.0f;
    static constexpr std::string_view FIGHT_SCENE_NAME = "FightScene";
    // The engine stand-in's plain unlit texture shader.
    static constexpr std::string_view TERRAIN_SHADER = "Unlit/Texture";
    static constexpr int32_t TERRAIN_SHAER_RES_KEY = -1980040093;
    static constexpr std::string_view FIRST_TASK_INNER_KEY = "INNER_FIRST_TASK_ADAPTER_DEFAULT_NAME";
    static constexpr std::string_view FIGHT_TASK_INNER_KEY = "INNER_FIGHT_TASK_ADAPTER_DEFAULT_NAME";
    static constexpr int32_t JUMP_POINT_RESKEY = -1112505842;
    static constexpr int32_t JUMP_POINT_RESKEY2 = -1858099627;
    static constexpr std::string_view DYNAMIC_NODE_NAME = "DynamicObjs";
    static constexpr std::string_view EFFECT_NODE_NAME = "EffectObjs";
    static constexpr std::string_view SCENE_SHELTER_EXT = "_shelter";
    static constexpr float CAMERA_HEIGHT_DISTANCE = 999.0f;
    static constexpr float CAMERA_ROLE_HEIGHT_DISTANCE = 10.0f;
    static constexpr float FIGHT_CAMERA_HEIGHT_DISTANCE = 8.03f;
    static constexpr float SHELTER_HEIGHT_DISTANCE = 900.0f;
    static constexpr int32_t SHADOW_SHADER = 711689959;
    // Integer division rounded up: (256 + 16 - 1) / 16 = 16. A picture size of 257 would give 17,
    // so a partly covered grid cell still counts.
    static constexpr int32_t ONE_HALF_SCREEN_LOGIC_SIZE = (LIT_PIC_SIZE + GRID_SIZE - 1) / GRID_SIZE;
    static constexpr std::string_view PNGPostFix = ".png";
    static constexpr std::string_view JPGPostFix = ".jpg";
    static constexpr int32_t SCENE_SLICE_POOL_ITEM_COUNT = 128;
    static constexpr std::string_view TERRAIN_NAME = "Terrain";
    static constexpr std::string_view TERRAIN_SHELTER_NAME = "Terrain_shelter";
    static constexpr int32_t SLICE_INDEX_COUNT = 128;
};

} // namespace CorvaGame
