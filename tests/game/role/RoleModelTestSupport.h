#pragma once
// Roles over real bundles and the real model and clip pools: models 1 and 2 (resource keys 101 and 102),
// each a skinned body "role" and a head "role_head" under a bone node, and frames that update the roles
// in creation order before the engine's frame.

#include "framework/model/CGameObject.h"
#include "framework/model/ModelPool.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/RoleSceneHooks.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/world/GameSceneManager.h"
#include "game/world/WorldServices.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Texture2D.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RoleModelTesting
{
using CorvaFramework::ModelPool;
using CorvaGame::eDirection8;
using CorvaGame::eRoleEleInternalMessage;
using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleModel;

// One clip of a model: its movement, its bundle's resource key and its length in seconds.
struct ClipRow
{
    eRoleMovement movement;
    int32_t key;
    float length = 1.0f;
};

constexpr int32_t Key(int model)
{
    return 100 + model;
}

class RoleModelFixture : public ResourceTest::ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceFixture::SetUp();
        for (int model : {1, 2})
        {
            AddModel(model);
        }
    }

    void TearDown() override
    {
        for (auto& role : roles)
        {
            Role::Delete(role);
        }
        if (sceneOpen)
        {
            CorvaGame::Client::Instance().Release();
            CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
            CorvaGame::SceneRoleHooks::Current() = {};
        }
        ModelPool::Clear();
        AvatarModelConfigDataPool::Instance().Clear();
        GameGlobalConfigDataPool::Instance().Clear();
        npcDataPool::Instance().Clear();
        RoleAnimConfigDataPool::Instance().Clear();
        CorvaGame::RoleNeighbours::Current() = {};
        ResourceFixture::TearDown();
    }

    // A model whose template has a skinned body "role" and a head "role_head" under a bone node.
    void AddModel(int model)
    {
        AddBundle(Key(model), "Role/M" + std::to_string(model),
                  "Assets/Role/role_" + std::to_string(model) + ".template",
                  {{"template", "m",
                    "m|Transform\nm/role|SkinnedMeshRenderer\nm/Bip/Head|Transform\nm/Bip/Head/"
                    "role_head|SkinnedMeshRenderer"}});
        auto config = std::make_shared<AvatarModelConfig>();
        config->ID = model;
        config->ResKey = Key(model);
        AvatarModelConfigDataPool::Instance().Add(model, config);
    }

    // The shadow's texture and shader, which a role's model loads once it is in place.
    // The texture is a real 4 x 2 picture.
    void AddShadow()
    {
        const Platform::Engine::Texture2D picture(4, 2, Platform::Engine::TextureFormat::RGB24, false);
        const std::vector<uint8_t> jpeg = Platform::Engine::ImageConversion::EncodeToJPG(picture);
        AddBundle(RoleModel::SHADOW_RES, "Texture/Shadow", "Assets/Texture/shadow.png",
                  {{"texture", "shadow", std::string(jpeg.begin(), jpeg.end())}});
        AddBundle(CorvaGame::SceneDefine::SHADOW_SHADER, "Shader/Shadow", "Assets/Shader/shadow.shader",
                  {{"shader", "shadow", "name=Role/Shadow"}});
    }

    // A bundle for each clip and the model's animation row naming them.
    void AddClips(int model, const std::vector<ClipRow>& clips)
    {
        auto row = std::make_shared<RoleAnimConfig>();
        row->ModelID = model;
        for (const ClipRow& clip : clips)
        {
            const std::string name = std::to_string(clip.key);
            AddBundle(clip.key, "Anim/A" + name, "Assets/Anim/a" + name + ".anim",
                      {{"clip", name, "name=" + name + "\nlength=" + std::to_string(clip.length) + "\n"}});
            auto entry = std::make_shared<RoleAnimData>();
            entry->MovementType = clip.movement;
            entry->ResKey = clip.key;
            row->AnimData.push_back(entry);
        }
        RoleAnimConfigDataPool::Instance().Add(model, row);
    }

    // The scene manager on its slot and the scene hooks as the role registration installs them, so the
    // models read the real scene's state (None until set) and size.
    CorvaGame::GameSceneManager* OpenScene()
    {
        CorvaGame::RegisterWorldServices();
        CorvaGame::InstallSceneRoleHooks();
        CorvaGame::Client::Instance().OnInitialization();
        sceneOpen = true;
        return CorvaGame::Managers::Scene();
    }
    // The current map, `rows` tiles deep: its real depth is 0.16 x rows.
    static void SizeMap(int columns, int rows)
    {
        CorvaGame::GameScene& scene = *CorvaGame::Managers::Scene()->Scene();
        scene.Data().LogicData().SetTileXZ(columns, rows);
        scene.InitMapData(CorvaGame::SceneDefine::CAMERA_SIZE);
    }

    Role* Add(eRoleType type, uint64_t guid, bool self = false)
    {
        roles.push_back(Role::Create(type, guid, self));
        return roles.back().get();
    }

    void UpdateRoles()
    {
        for (auto& role : roles)
        {
            if (role != nullptr)
            {
                role->Update();
            }
        }
    }

    // One frame: every role's update in creation order, then the engine's frame.
    void Frame()
    {
        UpdateRoles();
        Step();
    }

    // Frames until the condition holds, waiting for the loads of the reader threads.
    bool FrameUntil(const std::function<bool()>& condition)
    {
        return StepUntil(
            [&]
            {
                UpdateRoles();
                return condition();
            });
    }

    // The own role, out from behind the same-screen limit as the shown-player pass leaves it.
    Role* AddSelf()
    {
        Role* self = Add(eRoleType::Player, 4294967297ull, true);
        self->Data()->SetIsLimitVisible(true);
        return self;
    }

    static bool Started(const RoleModel& model) { return model.CurrentModelRes() != -1; }

    CorvaTest::CDebugCapture log;
    std::vector<Role::Ptr> roles;
    bool sceneOpen = false;
};

} // namespace RoleModelTesting
