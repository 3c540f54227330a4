// A fight window asks where a lineup site shows ("CL.GetLineupScreenPos", real LuaJIT with the game's
// registration) while the role camera stands where the camera element puts it for a fight: at its
// 25-degree slant over the fight centre, with the fight size. Away from the centre the answer is the
// point whose pointer ray meets the fight ground on the site.

#include "framework/gui/CanvasHelper.h"
#include "game/fight/RoleLineupManager.h"
#include "game/role/core/RoleCamera.h"
#include "game/script/GameBindings.h"
#include "game/script/TableScriptsBindings.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaState.h"
#include "platform/testkit/WorldDriver.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

using CorvaGame::SceneDefine;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

class FightLineupScreenTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        Platform::Engine::Screen::SetResolution(1280, 720);
        CorvaGame::BindTableDescription(lua);
        CorvaGame::BindGameDescription(lua);
    }
    // The script's answer for a site, read back as three numbers.
    Vector3 ScreenPos(int site)
    {
        const auto text =
            lua.DoStringAndReturn<std::string>("local v = CL.GetLineupScreenPos(1, " + std::to_string(site) +
                                                   ") return string.format('%.6f %.6f %.6f', v.x, v.y, v.z)",
                                               "lineup");
        Vector3 v{-9999.0f, -9999.0f, -9999.0f};
        EXPECT_TRUE(text.has_value() && std::sscanf(text->c_str(), "%f %f %f", &v.x, &v.y, &v.z) == 3);
        return v;
    }

    Platform::Lua::LuaState lua;
};

TEST_F(FightLineupScreenTest, UnderTheFightCameraASitesCanvasPointLiesOnItsPointerRayToTheGround)
{
    // PC-screen places: the centre, then left and down, right and up, near the left edge.
    FightSessionTesting::AddLineup(1, {{5, 512, 384}, {6, 150, 600}, {7, 900, 100}, {8, 40, 380}});
    CorvaGame::RoleLineupManager::Instance().ConvertPCToMobile();
    ASSERT_NE(self->Camera(), nullptr);
    self->Camera()->SetFightCamera(true);
    const Platform::Engine::Camera* camera = self->Camera()->RoleCam();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->orthographic);
    EXPECT_NEAR(camera->GetSceneObject().GetTransform().localEulerAngles().x, 25.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, CorvaGame::RoleCamera::FIGHT_CAMERA_SIZE());

    const Vector3 centre = ScreenPos(5);
    EXPECT_NEAR(centre.x, 0.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-2f);

    const Vector2 canvas = CorvaFramework::CanvasHelper::GetReferenceResolution();
    for (int site : {6, 7, 8})
    {
        SCOPED_TRACE(site);
        const Vector3 place = CorvaGame::RoleLineupManager::Instance().GetPosById(1, site);
        const Vector3 answer = ScreenPos(site);
        ASSERT_GT(std::fabs(answer.x) + std::fabs(answer.y), 50.0f) << "away from the centre";
        // Canvas units from the centre back to screen pixels, then the camera's pointer ray.
        const Vector2 pixels{(answer.x + canvas.x * 0.5f) * 1280.0f / canvas.x,
                             (answer.y + canvas.y * 0.5f) * 720.0f / canvas.y};
        ASSERT_TRUE(pixels.x > 0.0f && pixels.x < 1280.0f && pixels.y > 0.0f && pixels.y < 720.0f);
        const auto ground = Platform::Testkit::WorldDriver::GroundPoint(*camera, pixels, 0.0f);
        ASSERT_TRUE(ground.has_value());
        EXPECT_NEAR(ground->x, place.x, 5e-3f);
        EXPECT_NEAR(ground->z * SceneDefine::SCALE_Z, place.z, 5e-3f);
    }
}

} // namespace
