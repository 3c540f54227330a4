/*
 * Shows one item in the scene and handles clicks on it. The constructor asks the model pool for
 * the object; when it arrives, OnLoadResoure wraps it, tries to bind it and attaches the click
 * trigger. Binding hangs it under the effect marker and places it, at once or from a routine that
 * tries each frame until marker and scene are ready. A click is first passed to the objects behind
 * the item, then the role hooks are asked to walk to it. Destroy undoes all this, and the m_Alive
 * token keeps late callbacks away from a destroyed item.
 */
#include "game/world/SceneItem.h"

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/gui/UIEventTrigger.h"
#include "framework/kernel/LayerModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelPool.h"
#include "game/app/Managers.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/BaseRaycaster.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using CorvaGame::SceneDefine;
using CorvaGame::SceneRoleHooks;
using CorvaGame::SceneTool;
using Platform::Engine::SceneObject;

namespace
{

struct SceneItemStatics
{
    bool isPassEvent = false;
    std::vector<Platform::Engine::RaycastResult> results;
    bool m_IsClickEnable = true;
};

SceneItemStatics& Statics()
{
    return ClassStatic<SceneItemStatics, SceneItem>();
}

void StopOnHost(Platform::RoutineHandle& handle)
{
    // Without a host the routine cannot be stopped, but the handle is cleared all the same; the
    // token then ends the routine.
    if (handle.IsRunning())
    {
        if (CoroutineUtility* host = CoroutineUtility::Instance())
        {
            host->StopRoutine(handle);
        }
    }
    handle = {};
}

} // namespace

SceneItem::SceneItem(const std::string& ResKey, const std::string& Name, int32_t LogicGridX,
                     int32_t LogicGridZ, uint64_t GUID, uint16_t ItemID, uint16_t SkillID, float Radius)
    : m_Name(Name), m_LogicPos(LogicGridX, LogicGridZ), m_GUID(GUID), m_ItemID(ItemID), m_SkillID(SkillID),
      m_Radius(Radius), m_Alive(std::make_shared<bool>(true))
{
    // A key that is not an integer ends the construction before any request, so the item exists
    // without an object.
    if (!Platform::Runtime::TryParse(ResKey, m_ResKey))
    {
        m_ResKey = 0;
        static CorvaFramework::ReceivedValueLine s_badKey;
        s_badKey.Error("场景物品模型键不是整数，物品不显示：{0}", GUID);
        return;
    }
    m_HasResKey = true;
    const int32_t key = m_ResKey;
    m_GameObjGUID = ModelPool::Create(
        key, true,
        [this, alive = std::weak_ptr<bool>(m_Alive), key](int32_t resKey, SceneObject* go, uint64_t)
        {
            if (go == nullptr)
            {
                return;
            }
            // A destroyed item, or another key: the object goes back to its pool.
            if (alive.expired() || resKey != key || m_ItemObj != nullptr)
            {
                // The item may be gone here, so only the callback's own arguments are used.
                ModelPool::Destroy(resKey, go);
                return;
            }
            // When the pool answers inside Create, the id it returns is assigned after this line
            // and overwrites the zero; the constructor therefore clears it once more.
            m_GameObjGUID = 0;
            OnLoadResoure(resKey, go);
        },
        nullptr, PoolCountByFirst, ::CacheType::Normal, false, DestroyDelayTime);
    // Answered inside the request: nothing is pending any more.
    if (m_ItemObj != nullptr)
    {
        m_GameObjGUID = 0;
    }
}

SceneItem::~SceneItem()
{
    Destroy();
}

bool& SceneItem::IsClickEnable()
{
    // Returned by reference: callers read and set the class-wide switch through the same function.
    return Statics().m_IsClickEnable;
}

void SceneItem::OnLoadResoure(int32_t ResKey, SceneObject* go)
{
    m_ItemObj = CGameObject::Create(std::to_string(ResKey), go, false, false, true);
    m_ItemObj->Active(true);
    BindParent();
    m_ItemObj->ResKey(ResKey);
    // A pooled object can still carry the trigger of an earlier use. It must be destroyed
    // immediately, because with a deferred destroy this loop would keep finding the same
    // component.
    while (auto* old = go->GetComponent<PointerClickTrigger>())
    {
        Platform::Engine::Object::DestroyImmediate(old);
    }
    auto* trigger = go->AddComponent<PointerClickTrigger>();
    trigger->Initialization(UCE::PointerClick, Platform::Runtime::Boxed::From(go->GetInstanceID()));
    trigger->AddListener(
        [this, alive = std::weak_ptr<bool>(m_Alive)](UCE kind, const Platform::Runtime::Boxed& key,
                                                     const Platform::Engine::BaseEventData* data)
        {
            if (!alive.expired())
            {
                OnEvent(kind, key, data);
            }
        });
}

bool SceneItem::CanBind() const
{
    // Both are needed: the marker is the parent, and the placement is worked out only while the
    // scene is running.
    const CorvaGame::GameSceneManager* scene = CorvaGame::Managers::Scene();
    return CorvaGame::SceneEffectObjsFlag::Instance() != nullptr && scene != nullptr &&
           scene->IsSceneRunning();
}

// May be called repeatedly: a bound item or one with a running routine is left alone, so at most
// one routine waits for the marker.
void SceneItem::BindParent()
{
    if (m_BindParent)
    {
        return;
    }
    if (m_ItemObj != nullptr && CanBind())
    {
        OnParseBindParent();
        return;
    }
    if (m_BindRoutine.IsRunning())
    {
        return;
    }
    if (CoroutineUtility* host = CoroutineUtility::Instance())
    {
        m_BindRoutine =
            host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)] { return BindRoutine(alive); });
    }
}

Platform::Routine SceneItem::BindRoutine(std::weak_ptr<bool> alive)
{
    // The token is tested before the member, since after a frame's wait the item may no longer
    // exist.
    while (!alive.expired() && !m_BindParent)
    {
        if (m_ItemObj != nullptr && CanBind())
        {
            OnParseBindParent();
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

void SceneItem::OnParseBindParent()
{
    CorvaGame::SceneEffectObjsFlag* flag = CorvaGame::SceneEffectObjsFlag::Instance();
    if (m_ItemObj == nullptr || !CanBind() || flag == nullptr)
    {
        return;
    }
    // Set before the placement, which must run once only: the conversion below overwrites
    // m_LogicPos.z, and a second run would convert the converted value.
    m_BindParent = true;
    SceneObject& root = flag->GetSceneObject();
    m_ItemObj->SetParent(CGameObject::Create(root.Name(), &root, false, false, false));
    // The shelter test, both placements and later the walk on a click use this converted z.
    m_LogicPos.z = SceneTool::ChangeLogicPosZ(m_LogicPos.z, 0);
    // The two branches belong to different cameras: a sheltered item is placed in scene
    // coordinates, tilted and a hundred times larger, while others use role coordinates at scale
    // 1. An ORIROT_X of 60 would tilt the sheltered one by 30 degrees.
    if (SceneTool::IsUnderSceneShelter(m_LogicPos, m_Radius))
    {
        m_ItemObj->Layer(static_cast<int32_t>(eLayer::Default));
        m_ItemObj->LocalPosition(SceneTool::ChangeLogicToScenePos(
            m_LogicPos.x, m_LogicPos.z, SceneDefine::SHELTER_HEIGHT_DISTANCE * 0.5f));
        m_ItemObj->LocalRotation(
            Platform::Engine::Quaternion::Euler(static_cast<float>(90 - SceneDefine::ORIROT_X), 0.0f, 0.0f));
        m_ItemObj->LocalScale(Platform::Engine::Vector3{100.0f, 100.0f, 100.0f});
        m_IsRoleCamera = false;
    }
    else
    {
        m_ItemObj->Layer(static_cast<int32_t>(eLayer::Role));
        m_ItemObj->LocalPosition(SceneTool::ChangeLogicToRolePos(m_LogicPos.x, m_LogicPos.z, 0));
        m_ItemObj->LocalRotation(Platform::Engine::Quaternion::identity());
        m_ItemObj->LocalScale(Platform::Engine::Vector3{1.0f, 1.0f, 1.0f});
        // Remembered for PassEvent, which asks for the raycaster of the camera that sees this
        // item.
        m_IsRoleCamera = true;
    }
}

void SceneItem::OnEvent(UCE eventType, const Platform::Runtime::Boxed& key,
                        const Platform::Engine::BaseEventData* data)
{
    // Only the click trigger is attached, and it hands pointer data.
    if (eventType != UCE::PointerClick || data == nullptr)
    {
        return;
    }
    if (!OnPointerClick(key, static_cast<const Platform::Engine::PointerEventData&>(*data)))
    {
        return;
    }
    const SceneRoleHooks& hooks = SceneRoleHooks::Current();
    // A missing hook counts as a refusal, so without role hooks a click ends here.
    if (!hooks.SelfMayMove || !hooks.SelfMayMove())
    {
        return;
    }
    if (CorvaGame::GameSceneManager* scene = CorvaGame::Managers::Scene())
    {
        scene->CancleAutoMoveFlagOnce();
    }
    if (hooks.WalkSelfToPickUp)
    {
        hooks.WalkSelfToPickUp(m_LogicPos, m_GUID);
    }
}

bool SceneItem::OnPointerClick(const Platform::Runtime::Boxed&,
                               const Platform::Engine::PointerEventData& data)
{
    // Passed on before the switch is read, so objects behind the item get the click even while
    // item clicks are disabled.
    PassEvent(data, Platform::Engine::EventTriggerType::PointerClick);
    return Statics().m_IsClickEnable;
}

void SceneItem::PassEvent(const Platform::Engine::PointerEventData& data,
                          Platform::Engine::EventTriggerType function)
{
    SceneItemStatics& statics = Statics();
    // The flag is class-wide: if the click passed on reaches another item, that item does not pass
    // it further, which would otherwise bounce between overlapping items.
    if (statics.isPassEvent)
    {
        return;
    }
    statics.results.clear();
    statics.results = Platform::Engine::EventSystem::Current().RaycastAll(data.position);
    SceneObject* current = data.pointerCurrentRaycast.sceneObject.Get();
    const SceneRoleHooks& hooks = SceneRoleHooks::Current();
    Platform::Engine::BaseRaycaster* caster =
        hooks.SelfCameraRaycaster ? hooks.SelfCameraRaycaster(m_IsRoleCamera) : nullptr;
    statics.isPassEvent = true;
    struct Clear
    {
        // A reference to the class-wide flag, not to a member, so the reset works on every way out
        // even if delivery destroyed this item.
        bool& flag;
        ~Clear() { flag = false; }
    } clear{statics.isPassEvent};
    // Delivery may destroy objects or this item: the hits are taken out first.
    const std::vector<Platform::Engine::RaycastResult> hits = statics.results;
    // Starts past the end, so if the clicked object is not among the hits nothing is delivered.
    std::size_t first = hits.size();
    for (std::size_t i = 0; i < hits.size(); ++i)
    {
        if (hits[i].sceneObject.Get() == current)
        {
            first = i;
            break;
        }
    }
    Platform::Engine::PointerEventData passed = data;
    // Only what lies behind the clicked object gets the event. With hits A, item, B, C the search
    // gives first = 1, so A is left out, the item itself is skipped, and B and C are tried.
    for (std::size_t i = first; i < hits.size() && current != nullptr && caster != nullptr; ++i)
    {
        // Read anew for each hit, because an earlier delivery may have destroyed the object. Hits
        // from other raycasters are ignored.
        SceneObject* target = hits[i].sceneObject.Get();
        if (target != nullptr && target != current && hits[i].module.Get() == caster)
        {
            Platform::Engine::ExecuteEvents::Execute(target, passed, function);
        }
    }
}

void SceneItem::StopBindRoutine()
{
    StopOnHost(m_BindRoutine);
}

void SceneItem::Destroy()
{
    // Replacing the token expires the weak copies held by the pool callback, the trigger and the
    // bind routine, before anything below is torn down.
    m_Alive = std::make_shared<bool>(true);
    StopBindRoutine();
    if (m_GameObjGUID != 0)
    {
        // Only a pending request has an id other than zero; a delivered object is released below
        // instead.
        ModelPool::CancelCreate(m_GameObjGUID);
        m_GameObjGUID = 0;
    }
    if (m_ItemObj != nullptr)
    {
        if (SceneObject* go = m_ItemObj->Go())
        {
            // Removed before the object is let go, so it does not carry this item's listener into
            // its next use.
            while (auto* trigger = go->GetComponent<PointerClickTrigger>())
            {
                Platform::Engine::Object::DestroyImmediate(trigger);
            }
        }
        m_ItemObj->Destroy();
        // With the id and the object cleared, a second call, such as the destructor's after an
        // explicit one, finds nothing to release.
        m_ItemObj = nullptr;
    }
}

} // namespace CorvaFramework
