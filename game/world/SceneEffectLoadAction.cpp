/*
 * Turns the map's effect records into scene objects and keeps them in a class-wide map by record
 * index. OnStart puts a new flag on the effect node, reads the records into it and starts a
 * routine that makes a single pass: DoUpdateObjCount lists the records under a new version, then
 * DoUpdateShowItem refreshes the objects that exist and requests the others. Answers end in
 * OnItemLoaded, which builds the object and stores it in the map. Stopping the action leaves that
 * map alone, so ClearEffectData is what releases the objects.
 */
#include "game/world/SceneEffectLoadAction.h"

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/device/EngineUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/ModelTemplate.h"
#include "framework/resource/ResourceModule.h"
#include "game/app/Managers.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "game/world/scene/TaskRules.h"
#include "game/world/TerrainLoadSupport.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace Platform::Engine;

namespace
{

struct EffectStatics
{
    std::map<int32_t, DynamicItem> DynamicShowItems;
    bool m_IsShowEffect = true;
};

EffectStatics& Statics()
{
    return CorvaFramework::ClassStatic<EffectStatics>();
}

} // namespace

SceneEffectLoadAction::SceneEffectLoadAction(std::string name) : ISceneLoadAction(std::move(name)) {}

SceneEffectLoadAction::~SceneEffectLoadAction()
{
    // Resource callbacks capture this object by plain pointer; the expired token is what tells
    // them not to use it.
    m_Alive.reset();
}

void SceneEffectLoadAction::SetIsShowEffect(bool IsShow)
{
    EffectStatics& statics = Statics();
    statics.m_IsShowEffect = IsShow;
    // Entries still loading have no object and are passed over here; OnItemLoaded applies the
    // stored switch to them when they arrive.
    for (auto& [index, item] : statics.DynamicShowItems)
    {
        if (SceneObject* obj = item.Obj.Get())
        {
            obj->SetActive(IsShow);
        }
    }
}

bool SceneEffectLoadAction::IsShowEffect()
{
    return Statics().m_IsShowEffect;
}

void SceneEffectLoadAction::ClearEffectData()
{
    // The shared map is emptied before the first release, so code that looks at it during a
    // release finds no half-released entries.
    std::map<int32_t, DynamicItem> items = std::exchange(Statics().DynamicShowItems, {});
    for (auto& [index, item] : items)
    {
        // Placeholders whose model never arrived have no source and are simply dropped.
        if (item.Source != nullptr && CorvaFramework::Modules::Resource() != nullptr)
        {
            CorvaFramework::ModelTemplate::Release(item.Obj.Get(), item.Source);
        }
    }
}

const std::map<int32_t, DynamicItem>& SceneEffectLoadAction::DynamicShowItems()
{
    return Statics().DynamicShowItems;
}

void SceneEffectLoadAction::OnStart()
{
    // A new token for each start, so answers to requests of an earlier run stay expired.
    m_Alive = std::make_shared<bool>(true);
    m_Rule = std::dynamic_pointer_cast<DynamicObjRule>(m_TaskRule);
    if (SceneObject* node = TerrainLoadSupport::FindRoot(SceneDefine::EFFECT_NODE_NAME))
    {
        auto* flag = TerrainLoadSupport::ReplaceComponent<SceneEffectObjsFlag>(*node);
        m_DynamicObjFlag = ObjectRef<SceneEffectObjsFlag>(flag);
        flag->Init();
        GameSceneManager* scene = Managers::Scene();
        const std::string sceneName = scene != nullptr && scene->Scene() != nullptr
                                          ? scene->Scene()->Data().SceneName()
                                          : std::string();
        if (!flag->Read(sceneName))
        {
            CDebug::Log("此场景不包含默认的特效节点：" + sceneName);
        }
    }
    CDebug::Log("SceneEffectLoadAction 开始加载特效...");
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        m_UpdateRoutine = host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)]
                                             { return DoUpdateDynamic(alive); });
    }
}

void SceneEffectLoadAction::OnStop()
{
    // Expired before the routine is stopped: requests already handed to the resource module are
    // not cancelled, and their callbacks test this token.
    m_Alive.reset();
    m_DynamicObjFlag = nullptr;
    if (m_UpdateRoutine.IsRunning())
    {
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
        {
            host->StopRoutine(m_UpdateRoutine);
        }
    }
    m_UpdateRoutine = {};
}

Platform::Routine SceneEffectLoadAction::DoUpdateDynamic(std::weak_ptr<bool> alive)
{
    if (!alive.expired())
    {
        DoUpdateObjCount();
        DoUpdateShowItem();
    }
    // There is no loop around the pass, so the routine ends after this frame and later list
    // changes are not picked up by it.
    co_await Platform::NextFrame{};
}

void SceneEffectLoadAction::DoUpdateObjCount()
{
    // Cleared even when there is no flag or no record; DoUpdateShowItem then has nothing to do and
    // the version stays as it was.
    m_PreShowZones.clear();
    SceneEffectObjsFlag* flag = m_DynamicObjFlag.Get();
    if (flag == nullptr || flag->m_Objs.empty())
    {
        return;
    }
    for (std::size_t k = 0; k < flag->m_Objs.size(); ++k)
    {
        // Entries carry the version that becomes current just below. With version 0 and three
        // records the list is (0,1), (1,1), (2,1), and m_ZoneVersion then becomes 1, so the
        // answers match.
        m_PreShowZones.emplace_back(static_cast<int32_t>(k), m_ZoneVersion + 1);
    }
    ++m_ZoneVersion;
}

void SceneEffectLoadAction::DoUpdateShowItem()
{
    if (m_PreShowZones.empty() || m_DynamicObjFlag.Get() == nullptr)
    {
        return;
    }
    EffectStatics& statics = Statics();
    // By position: an answer inside a request may add to the shown items meanwhile.
    for (std::size_t i = 0; i < m_PreShowZones.size(); ++i)
    {
        const int32_t k = m_PreShowZones[i].first;
        const auto found = statics.DynamicShowItems.find(k);
        // An object already in the class-wide map, perhaps made by an earlier action, is reused
        // and not requested again.
        if (found != statics.DynamicShowItems.end() && found->second.Obj.Get() != nullptr)
        {
            found->second.Obj.Get()->SetActive(statics.m_IsShowEffect);
            EnableShowItem(k, statics.m_IsShowEffect);
            continue;
        }
        // The placeholder is stored before the request, because the answer may come inside it and
        // would otherwise be overwritten by an empty item.
        if (found == statics.DynamicShowItems.end())
        {
            DynamicItem item;
            item.Index = k;
            statics.DynamicShowItems.emplace(k, std::move(item));
        }
        LoadOneItemToShow(static_cast<int32_t>(i));
    }
}

// Index is a position in m_PreShowZones, not a record index; the record index k is read from that
// entry. Both are range-checked, since the list and the records are held separately.
void SceneEffectLoadAction::LoadOneItemToShow(int32_t Index)
{
    SceneEffectObjsFlag* flag = m_DynamicObjFlag.Get();
    if (flag == nullptr || Index < 0 || static_cast<std::size_t>(Index) >= m_PreShowZones.size())
    {
        return;
    }
    const int32_t k = m_PreShowZones[static_cast<std::size_t>(Index)].first;
    if (k < 0 || static_cast<std::size_t>(k) >= flag->m_Objs.size())
    {
        return;
    }
    if (const auto loaded = m_HaveLoadItem.find(Index); loaded != m_HaveLoadItem.end() && loaded->second)
    {
        return;
    }
    // Marked before the key is parsed and before the request, so a record with a bad key is logged
    // once and a pending one is not requested twice.
    m_HaveLoadItem[Index] = true;
    const DynamicSceneObj& record = flag->m_Objs[static_cast<std::size_t>(k)];
    int32_t key = 0;
    if (!Platform::Runtime::TryParse(record.m_TemplateKey, key))
    {
        CDebug::LogError("SceneEffectLoadAction 特效模板键不是整数，已跳过：" + record.m_ObjName);
        return;
    }
    CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
    if (resources == nullptr)
    {
        return;
    }
    // The version is captured with the request and compared in OnItemLoaded. A request made at
    // version 1 is dropped if the list has meanwhile moved to version 2.
    const int64_t version = m_PreShowZones[static_cast<std::size_t>(Index)].second;
    resources->Load(
        key,
        [this, alive = std::weak_ptr<bool>(m_Alive), Index, version](int32_t, CorvaFramework::Asset& asset)
        {
            if (!alive.expired())
            {
                OnItemLoaded(Index, version, asset);
            }
        },
        CacheType::Manual);
}

void SceneEffectLoadAction::OnItemLoaded(int32_t Index, int64_t version, CorvaFramework::Asset& asset)
{
    SceneEffectObjsFlag* flag = m_DynamicObjFlag.Get();
    if (flag == nullptr)
    {
        return;
    }
    // Built since the request: nothing of it is made.
    if (m_PreShowZones.empty() || m_PreShowZones.front().second != m_ZoneVersion ||
        version != m_ZoneVersion || Index < 0 || static_cast<std::size_t>(Index) >= m_PreShowZones.size())
    {
        return;
    }
    // The record index is looked up and checked again, because the answer may come much later than
    // the request.
    const int32_t k = m_PreShowZones[static_cast<std::size_t>(Index)].first;
    if (k < 0 || static_cast<std::size_t>(k) >= flag->m_Objs.size())
    {
        return;
    }
    DynamicSceneObj& record = flag->m_Objs[static_cast<std::size_t>(k)];
    CorvaFramework::EngineAsset source;
    SceneObject* obj = CorvaFramework::ModelTemplate::Instantiate(asset, source);
    if (obj == nullptr)
    {
        CDebug::Log("对象为空：" + record.m_ObjName);
        return;
    }
    EffectStatics& statics = Statics();
    if (const auto shown = statics.DynamicShowItems.find(k);
        shown != statics.DynamicShowItems.end() && shown->second.Obj.Get() != nullptr)
    {
        // Already made by an earlier answer: this one is not left in the scene.
        CorvaFramework::ModelTemplate::Release(obj, source);
        return;
    }
    // The record gets its reference only after the duplicate test above, so it does not point to
    // an object that was given back.
    record.GO = ObjectRef<SceneObject>(obj);
    Transform& transform = obj->GetTransform();
    transform.SetLocalPosition(record.m_Position);
    transform.SetLocalRotation(record.m_Rotation);
    obj->SetName(record.m_ObjName);
    obj->SetActive(record.m_Active);
    if (record.m_Layer >= 0)
    {
        CorvaFramework::EngineUtility::SetChildLayer(transform, record.m_Layer);
    }
    transform.SetParent(&flag->GetSceneObject().GetTransform(), true);
    // Set after the parenting, so the recorded scale is the final local scale under the effect
    // node.
    transform.SetLocalScale(record.m_Scale);
    // The class-wide switch has the last word over the record's own active state set above.
    obj->SetActive(statics.m_IsShowEffect);
    DynamicItem item;
    item.Index = k;
    item.Obj = ObjectRef<SceneObject>(obj);
    item.IsShow = true;
    item.Source = std::move(source);
    // Replaces the placeholder from DoUpdateShowItem; the source moves in with the object so that
    // ClearEffectData can release both together.
    statics.DynamicShowItems[k] = std::move(item);
}

void SceneEffectLoadAction::EnableShowItem(int32_t Index, bool bShow)
{
    // Changes an existing mark only. Writing false also lifts the request mark that
    // LoadOneItemToShow tests, so hidden items may be requested again if their object is gone.
    if (const auto found = m_HaveLoadItem.find(Index); found != m_HaveLoadItem.end())
    {
        found->second = bShow;
    }
}

} // namespace CorvaGame
