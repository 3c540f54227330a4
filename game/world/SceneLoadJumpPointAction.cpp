/*
 * Places a marker under the map's effect root for each jump point the scene manager lists and
 * switches it on or off by the point's state. An update that sees a new list copies it and starts
 * a routine, which first refreshes the markers already placed, then waits for two templates (open
 * ground and under a shelter) and clones the missing markers from them. m_LoadCache holds the
 * states still to be applied and shrinks as markers are dealt with.
 */
#include "game/world/SceneLoadJumpPointAction.h"

#include <vector>

#include "framework/base/CoroutineUtility.h"
#include "framework/device/EngineUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/ModelTemplate.h"
#include "framework/resource/ResourceModule.h"
#include "game/app/Managers.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "game/world/scene/SceneShelterFlag.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneObject.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace Platform::Engine;

namespace
{

CorvaFramework::ResourceModule* Resources()
{
    return CorvaFramework::Modules::Resource();
}

constexpr int32_t kOpenGroundLayer = 20;

// Hands a booked template copy back; without the kernel (shutting down) there are no books left.
void GiveBack(CorvaFramework::EngineAsset& source)
{
    if (Resources() != nullptr)
    {
        CorvaFramework::ModelTemplate::Release(nullptr, source);
    }
    source.reset();
}

} // namespace

SceneLoadJumpPointAction::SceneLoadJumpPointAction(std::string name) : ISceneLoadAction(std::move(name)) {}

SceneLoadJumpPointAction::~SceneLoadJumpPointAction()
{
    // Dropped first, so that a template answer from here on finds the action gone.
    m_Alive.reset();
    GiveBack(m_assetSource);
    GiveBack(m_assetSource2);
}

// Null both for an id that never had a marker and for one whose object no longer exists;
// OnLoadEffect treats the two alike and places a marker anew.
SceneObject* SceneLoadJumpPointAction::JumpPointEffect(uint16_t id) const
{
    const auto found = m_JumpPointEffectLst.find(id);
    return found != m_JumpPointEffectLst.end() ? found->second.Get() : nullptr;
}

void SceneLoadJumpPointAction::OnStart()
{
    m_Alive = std::make_shared<bool>(true);
    m_bStop = false;
    if (SceneEffectObjsFlag* flag = SceneEffectObjsFlag::Instance())
    {
        // Held as a reference that each update asks again; while it yields nothing, no list is
        // taken.
        m_EffectObj = ObjectRef<SceneObject>(&flag->GetSceneObject());
    }
    else
    {
        CDebug::LogError("场景关键节点SceneEffect不存在");
    }
}

void SceneLoadJumpPointAction::OnUpdate()
{
    GameSceneManager* scene = Managers::Scene();
    // m_HaveNewLst says that the action is ready for another list, not that one has come;
    // HaveNewJumpPointInfo tells the latter.
    if (m_EffectObj.Get() == nullptr || !m_HaveNewLst || scene == nullptr || !scene->IsSceneRunning() ||
        !scene->HaveNewJumpPointInfo())
    {
        return;
    }
    // Stays lowered until OnLoadEffect has worked through the list, so a second routine is not
    // started over the same maps meanwhile.
    m_HaveNewLst = false;
    m_JumpPointLst.clear();
    for (const SceneDefine::JumpPointData& point : scene->GetJumpPointParseLst())
    {
        // Keyed by ID: of two entries with the same ID the later one counts, and the cache built
        // from this map has one state for each point.
        m_JumpPointLst[point.ID] = point;
    }
    m_LoadCache.clear();
    for (const auto& [id, point] : m_JumpPointLst)
    {
        m_LoadCache[id] = point.State;
    }
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        m_LoadRoutine =
            host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)] { return OnLoadEffect(alive); });
    }
}

void SceneLoadJumpPointAction::OnStop()
{
    m_bStop = true;
    m_Alive.reset();
    if (m_LoadRoutine.IsRunning())
    {
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
        {
            host->StopRoutine(m_LoadRoutine);
        }
    }
    m_LoadRoutine = {};
}

void SceneLoadJumpPointAction::LoadTemplate(int32_t key, bool shelter)
{
    CorvaFramework::ResourceModule* resources = Resources();
    if (resources == nullptr)
    {
        return;
    }
    resources->Load(
        key,
        [this, alive = std::weak_ptr<bool>(m_Alive), shelter](int32_t, CorvaFramework::Asset& asset)
        {
            if (alive.expired())
            {
                return;
            }
            ObjectRef<SceneObject>& slot = shelter ? m_assetGO2 : m_assetGO;
            CorvaFramework::EngineAsset& source = shelter ? m_assetSource2 : m_assetSource;
            // A template that is already there is kept, and this answer is ignored.
            if (slot.Get() != nullptr)
            {
                return;
            }
            // The source may still hold a booked copy whose object is gone; it is handed back
            // before Instantiate fills the source again.
            GiveBack(source);
            slot = ObjectRef<SceneObject>(CorvaFramework::ModelTemplate::Instantiate(asset, source));
        },
        CacheType::Manual);
}

Platform::Routine SceneLoadJumpPointAction::OnLoadEffect(std::weak_ptr<bool> alive)
{
    co_await Platform::NextFrame{};
    // A stop may fall into the frame just waited, so no member is touched before this check.
    if (alive.expired())
    {
        co_return;
    }
    for (const auto& [id, point] : m_JumpPointLst)
    {
        SceneObject* marker = JumpPointEffect(id);
        // A marker from an earlier list only needs its state, after which its id leaves the cache.
        // An id without a table row stays in the cache here and is dropped by the loop further
        // down.
        if (marker != nullptr && jumpDataPool::Instance().Get(id) != nullptr)
        {
            marker->SetActive(point.State);
            m_LoadCache.erase(id);
        }
    }
    if (!m_TemplatesRequested && m_assetGO.Get() == nullptr && m_assetGO2.Get() == nullptr)
    {
        // Set so that the templates are requested once, and a later list does not ask for them
        // again.
        m_TemplatesRequested = true;
        LoadTemplate(SceneDefine::JUMP_POINT_RESKEY, false);
        LoadTemplate(SceneDefine::JUMP_POINT_RESKEY2, true);
    }
    // Both are awaited because OnShowJumpPoint decides for each marker which one it clones. The
    // flag is tested after each yield, as a stop can come in between.
    while (m_assetGO.Get() == nullptr || m_assetGO2.Get() == nullptr)
    {
        co_await Platform::NextFrame{};
        if (alive.expired())
        {
            co_return;
        }
    }
    const std::size_t count = m_JumpPointLst.size();
    // Takes the ids from the highest down. OnShowJumpPoint can return without striking its id off,
    // and the same id would then come up again, so the number of rounds is bounded by the number
    // of points.
    for (std::size_t i = 0; i < count && !m_LoadCache.empty(); ++i)
    {
        const uint16_t id = m_LoadCache.rbegin()->first;
        const auto row = jumpDataPool::Instance().Get(id);
        if (row == nullptr)
        {
            m_LoadCache.erase(id);
            continue;
        }
        // The table gives a corner and a size in grids, and the marker goes to the middle: left 10
        // with width 5 gives 12, as the half is cut to a whole grid.
        OnShowJumpPoint(row->FromLeft + row->FromWidth / 2, row->FromTop + row->FromHeight / 2,
                        row->FromWidth, id);
    }
    m_HaveNewLst = true;
    co_await Platform::NextFrame{};
}

void SceneLoadJumpPointAction::OnShowJumpPoint(int LogicX, int LogicY, int RadiusGrid, uint16_t CacheID)
{
    if (m_bStop)
    {
        return;
    }
    // Looked up on first use and again once the reference yields nothing. Of the two flags only
    // this one is required below; a missing shelter flag does not stop the marker.
    if (m_DynamicObjsFlag.Get() == nullptr)
    {
        m_DynamicObjsFlag = ObjectRef<SceneDynamicObjsFlag>(SceneDynamicObjsFlag::Instance());
    }
    if (ShelterFlag.Get() == nullptr)
    {
        ShelterFlag = ObjectRef<SceneShelterFlag>(SceneShelterFlag::Instance());
    }
    SceneObject* parent = m_EffectObj.Get();
    GameSceneManager* scene = Managers::Scene();
    if (m_DynamicObjsFlag.Get() == nullptr || parent == nullptr || scene == nullptr ||
        scene->Scene() == nullptr)
    {
        return;
    }
    const float g = SceneDefine::GRID_SIZE_DISTANCE;
    const int32_t z = scene->Scene()->LogicSizeZ();
    // LogicY runs against the world's z, so it is taken from the map's height: with 100 rows,
    // LogicY 20 gives 100 - 20 - 1.5 = 78.5 grids. Half a grid is added to x, so column 12 gives
    // 12.5. The point lies at half the shelter height and serves the shelter test, which picks the
    // template.
    const Vector3 p{(static_cast<float>(LogicX) + 0.5f) * g, SceneDefine::SHELTER_HEIGHT_DISTANCE * 0.5f,
                    (static_cast<float>(z - LogicY) - 1.5f) * g};
    SceneObject* marker = nullptr;
    if (SceneTool::IsUnderSceneShelter(p, static_cast<float>(RadiusGrid) * g))
    {
        marker = Platform::Engine::Instantiate(m_assetGO2.Get());
        if (marker == nullptr)
        {
            return;
        }
        marker->GetTransform().SetPosition(Vector3{p.x * 100.0f, p.y, p.z * 100.0f});
        marker->GetTransform().SetRotation(
            Quaternion::Euler(static_cast<float>(90 - SceneDefine::ORIROT_X), 0.0f, 0.0f));
        CorvaFramework::EngineUtility::SetChildLayer(marker->GetTransform(), 0);
    }
    else
    {
        marker = Platform::Engine::Instantiate(m_assetGO.Get());
        if (marker == nullptr)
        {
            return;
        }
        // Starts from the same flipped row as the test point (78.5 in the example), but takes z
        // through PosZ and puts the marker at height 0.
        marker->GetTransform().SetPosition(Vector3{(static_cast<float>(LogicX) + 0.5f) * g, 0.0f,
                                                   SceneTool::PosZ(static_cast<float>(z - LogicY) - 1.5f)});
        marker->GetTransform().SetRotation(Quaternion::identity());
        CorvaFramework::EngineUtility::SetChildLayer(marker->GetTransform(), kOpenGroundLayer);
    }
    marker->GetTransform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
    marker->GetTransform().SetParent(&parent->GetTransform(), true);
    const auto state = m_LoadCache.find(CacheID);
    // Read from the cache, so this has to come before the erase at the end; an id that is not in
    // the cache gives a marker that is switched off.
    marker->SetActive(state != m_LoadCache.end() && state->second);
    for (SceneObject* asset : {m_assetGO.Get(), m_assetGO2.Get()})
    {
        // Done once for each template, as it has a parent afterwards: it moves under the effect
        // root and is switched off, so that only its clones show.
        if (asset != nullptr && asset->GetTransform().Parent() == nullptr)
        {
            asset->GetTransform().SetParent(&parent->GetTransform(), true);
            asset->SetActive(false);
        }
    }
    // From now on JumpPointEffect finds the marker, and the next list only switches it instead of
    // cloning another.
    m_JumpPointEffectLst[CacheID] = ObjectRef<SceneObject>(marker);
    m_LoadCache.erase(CacheID);
}

} // namespace CorvaGame
