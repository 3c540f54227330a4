/*
 * Compares the own role's position with each object of the map's dynamic-object root on every
 * update and swaps the material shader of those whose footprint the role enters or leaves. The
 * start fetches that root and requests two shaders; their answers fill the members SetItemShader
 * reads, and until then a swap only logs. The recorded indexes decide which objects get the
 * terrain shader back, so an object that was never recorded is left alone. A flag held weakly by
 * the shader answers is dropped at the stop.
 */
#include "game/world/SceneItemColliderAction.h"

#include <algorithm>
#include <span>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace Platform::Engine;

namespace
{

// The view-zone buffer every collider action shares.
struct ColliderStatics
{
    // Scratch space: an update that passes its checks has it filled again, and only the first
    // m_IndexSize entries are then read.
    std::vector<int32_t> m_IndexBuff = std::vector<int32_t>(SceneDefine::SLICE_INDEX_COUNT);
};

ColliderStatics& Statics()
{
    return CorvaFramework::ClassStatic<ColliderStatics>();
}

} // namespace

SceneItemColliderAction::SceneItemColliderAction(std::string name) : ISceneLoadAction(std::move(name)) {}

SceneItemColliderAction::~SceneItemColliderAction()
{
    // Given back here as well, for an action that is destroyed without having been stopped.
    CorvaFramework::Asset::Destory(m_InFrontInstance);
}

void SceneItemColliderAction::OnStart()
{
    // Has to be set before the two loads: each takes a weak reference to it, and one taken from an
    // empty pointer counts as expired, so the shader would be dropped on arrival.
    m_Alive = std::make_shared<bool>(true);
    CDebug::Log("物件层级检测开始运行...");
    m_DynamicObjFlag = ObjectRef<SceneDynamicObjsFlag>(SceneDynamicObjsFlag::Instance());
    LoadShader(ITEM_INFRONT_SHADER, m_InFrontShader, ">>>>>>>>物件着色器加载完成1", true);
    LoadShader(SceneDefine::TERRAIN_SHAER_RES_KEY, m_TerrainSliceShader, ">>>>>>>>物件着色器加载完成2",
               false);
}

void SceneItemColliderAction::OnStop()
{
    m_Alive.reset();
    CorvaFramework::Asset::Destory(m_InFrontInstance);
}

// `target` is captured by reference and used when the answer comes, so it must be a member of this
// action; a caller's local would be gone by then.
void SceneItemColliderAction::LoadShader(int32_t key, std::shared_ptr<Shader>& target, const char* loadedLine,
                                         bool instance)
{
    CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
    if (resources == nullptr)
    {
        CDebug::LogError("SceneItemColliderAction: no resource module for the shader " + std::to_string(key));
        return;
    }
    resources->Load(
        key,
        [this, alive = std::weak_ptr<bool>(m_Alive), &target, loadedLine,
         instance](int32_t, CorvaFramework::Asset& asset)
        {
            // The action (and so `target`) is alive while its flag is.
            if (alive.expired())
            {
                return;
            }
            CDebug::Log(loadedLine);
            if (!instance)
            {
                if (asset.Object() != nullptr)
                {
                    target = Shader::FromAsset(*asset.Object());
                }
                return;
            }
            // An earlier load may have left an instance; it is given back before the new one takes
            // its place.
            CorvaFramework::Asset::Destory(m_InFrontInstance);
            m_InFrontInstance = asset.Instantiate();
            if (m_InFrontInstance)
            {
                target = Shader::FromAsset(*m_InFrontInstance);
            }
        },
        CacheType::Normal);
}

void SceneItemColliderAction::OnUpdate()
{
    SceneDynamicObjsFlag* root = m_DynamicObjFlag.Get();
    const auto& selfPosition = SceneRoleHooks::Current().SelfModelLocalPosition;
    Vector3 position;
    // The hook is tested for being set before it is called, and the call fills `position`. If any
    // part fails, shaders and records stay as they are for this update.
    if (State != TaskState::TS_START || root == nullptr || !selfPosition || !selfPosition(position))
    {
        return;
    }
    std::vector<int32_t>& buffer = Statics().m_IndexBuff;
    SceneTool::GetRoleViewZoneIndex(position, &buffer, m_IndexSize, false);
    // Keeps the span below inside the buffer whatever size was reported: -1 becomes 0, and 5 over
    // a buffer of 4 becomes 4.
    m_IndexSize = std::clamp(m_IndexSize, 0, static_cast<int32_t>(buffer.size()));
    const std::span<const int32_t> view(buffer.data(), static_cast<std::size_t>(m_IndexSize));
    for (std::size_t n = 0; n < root->m_Objs.size(); ++n)
    {
        DynamicSceneObj& item = root->m_Objs[n];
        const auto i = static_cast<int32_t>(n);
        // The position is converted from the grid point once and kept in the object, with (0, 0)
        // standing for "not converted yet". A later change of ItemRefPoint is not picked up while
        // a kept position is there.
        if (item.ItemRefPointPixPos != Vector2{})
        {
            m_PixPos = item.ItemRefPointPixPos;
        }
        else
        {
            SceneTool::ConvertFromGridToPos2(item.ItemRefPoint, m_PixPos);
            item.ItemRefPointPixPos = m_PixPos;
        }
        // m_Position is the middle of the footprint, so half the scale leads to its far corner: x
        // 10 with scale 4 gives 12. The near corner is m_PixPos, whose y is compared with the
        // role's z. With corners (8, 3) and (12, 9), a role at x 12, z 3 is behind the object, one
        // at x 12.1 is not.
        const Vector2 upperRight{item.m_Position.x + item.m_Scale.x * 0.5F,
                                 item.m_Position.z + item.m_Scale.y * 0.5F};
        // No view zone is no zone shared (the zone test reads a size of 0 as the whole buffer).
        const bool behind = m_IndexSize > 0 && m_PixPos.x <= position.x &&
                            SceneTool::HaveValidZone(view, item.m_ZoneIndex, m_IndexSize) &&
                            position.x <= upperRight.x && m_PixPos.y <= position.z &&
                            position.z <= upperRight.y;
        const auto recorded = std::find(m_PreShowInFrontItem.begin(), m_PreShowInFrontItem.end(), i);
        if (behind && item.GO)
        {
            // Repeated on every update while the role stays behind, so an object recorded before
            // the shader had loaded still gets it later; only the record is made once.
            SetItemShader(*root, i, true);
            if (recorded == m_PreShowInFrontItem.end())
            {
                m_PreShowInFrontItem.push_back(i);
            }
        }
        else if (!behind && recorded != m_PreShowInFrontItem.end() && item.GO)
        {
            SetItemShader(*root, i, false);
            m_PreShowInFrontItem.erase(recorded);
        }
    }
}

// A missing shader is logged, while an object without a mesh renderer or material is passed over
// silently.
void SceneItemColliderAction::SetItemShader(const SceneDynamicObjsFlag& root, int32_t index, bool inFront)
{
    SceneObject* object = root.m_Objs[static_cast<std::size_t>(index)].GO.Get();
    auto* renderer = object != nullptr ? object->GetComponent<MeshRenderer>() : nullptr;
    const std::shared_ptr<Shader>& shader = inFront ? m_InFrontShader : m_TerrainSliceShader;
    if (shader == nullptr)
    {
        CDebug::Log(inFront ? "m_InFrontShader 为空！！！！！！" : "m_TerrainSliceShader 为空！！！！！！");
        return;
    }
    if (renderer == nullptr)
    {
        return;
    }
    if (const std::shared_ptr<Material> material = renderer->GetMaterial())
    {
        material->SetShader(shader);
    }
}

} // namespace CorvaGame
