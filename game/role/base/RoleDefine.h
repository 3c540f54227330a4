/*
 * Compile-time constants for role movement, dyeing and models; the struct holds no state.
 */
#pragma once
// Role constants.

#include <cstdint>

namespace CorvaGame
{

struct RoleDefine
{
    // Serial numbers are kept with this offset on the client.
    static constexpr int32_t GAME_ID_VAL = 1000000;
    static constexpr int32_t ROLE_WALKSPEED = 100;
    static constexpr int32_t ROLE_DYE_PART_NUM_MAX = 5;
    static constexpr float ROLE_COLLIDER_ALPHA = 0.6f;
    static constexpr float ROLE_ANIMATION_SPEED = 1.1f;
    static constexpr float ROLE_MODEL_BASE_SCALE = 0.7f;
    static constexpr const char* ROLE_MODEL_HEAD_PATH =
        "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";
    // The second wing path runs through the mirrored bones and ends in its own dummy node. Both
    // begin with a slash, which the head path does not, so joining them to a prefix differs.
    static constexpr const char* WING_MODEL_GRADE_NODE1 = "/chibang/Bone001/Bone002/Bone003/Dummy_FX_01";
    static constexpr const char* WING_MODEL_GRADE_NODE2 =
        "/chibang/Bone001/Bone002(mirrored)/Bone003(mirrored)/Dummy_FX_02";
};

} // namespace CorvaGame
