#pragma once
// An item lying on the ground of the current map: it loads its drop model from the model pool, binds it
// under the map's effect root once the scene runs (its server row becomes a grid row then, once), and
// turns a click on it into a walk to its tile that ends in a pick-up; the click is passed on to what lies
// behind it first. Model answers and the bind routine reach the item only while it lives; a model that
// arrives after Destroy goes back to the pool. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui/UIEventType.h"
#include "framework/utility/Tile.h"
#include "platform/engine/ExecuteEvents.h"
#include "platform/engine/Routine.h"
#include "platform/runtime/Boxed.h"

namespace Platform::Engine
{
class SceneObject;
struct BaseEventData;
struct PointerEventData;
} // namespace Platform::Engine

namespace CorvaFramework
{

class CGameObject;

class SceneItem
{
public:
    static constexpr int PoolCountByFirst = 3;
    static constexpr float DestroyDelayTime = 60.0f;

    // ResKey is the drop model key as decimal text; any other text leaves the item without a model.
    SceneItem(const std::string& ResKey, const std::string& Name, int32_t LogicGridX, int32_t LogicGridZ,
              uint64_t GUID, uint16_t ItemID, uint16_t SkillID, float Radius);
    ~SceneItem();
    SceneItem(const SceneItem&) = delete;
    SceneItem& operator=(const SceneItem&) = delete;

    uint64_t ItemGUID() const { return m_GUID; }
    const std::string& Name() const { return m_Name; }
    uint16_t ItemID() const { return m_ItemID; }
    uint16_t SkillID() const { return m_SkillID; }
    const Tile& LogicPos() const { return m_LogicPos; }
    bool IsRoleCamera() const { return m_IsRoleCamera; }
    bool IsBound() const { return m_BindParent; }
    const std::shared_ptr<CGameObject>& ItemObj() const { return m_ItemObj; }
    int32_t ResKey() const { return m_ResKey; }

    // Binds now when it can, else once a frame until it can; nothing for a bound item.
    void BindParent();
    // Gives the model back to the pool (or cancels its request) and ends the bind routine.
    void Destroy();

    // What a click handler answers; class-wide.
    static bool& IsClickEnable();

private:
    void OnLoadResoure(int32_t ResKey, Platform::Engine::SceneObject* go);
    bool CanBind() const;
    void OnParseBindParent();
    Platform::Routine BindRoutine(std::weak_ptr<bool> alive);
    void OnEvent(UCE eventType, const Platform::Runtime::Boxed& key,
                 const Platform::Engine::BaseEventData* data);
    bool OnPointerClick(const Platform::Runtime::Boxed& key, const Platform::Engine::PointerEventData& data);
    void PassEvent(const Platform::Engine::PointerEventData& data,
                   Platform::Engine::EventTriggerType function);
    void StopBindRoutine();

    std::shared_ptr<CGameObject> m_ItemObj;
    uint64_t m_GameObjGUID = 0;
    std::string m_Name;
    Tile m_LogicPos;
    uint64_t m_GUID = 0;
    uint16_t m_ItemID = 0;
    uint16_t m_SkillID = 0;
    bool m_IsRoleCamera = true;
    float m_Radius = 0.8f;
    bool m_BindParent = false;
    // The model key; none when the text was no int32.
    int32_t m_ResKey = 0;
    bool m_HasResKey = false;
    Platform::RoutineHandle m_BindRoutine;
    // Lives as long as the item is not destroyed; answers and routines hold it weakly.
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaFramework
