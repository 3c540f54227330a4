#pragma once
// The fight view of a fighter role: the fighter's pooled record, the stance it returns to, whether its
// command is in, and the fight state that show actions read; and the pooled fighter record itself, which
// the fight session keeps in its fighter table and each fight role's element points to.

#include "game/role/core/RoleElement.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/math/Vector3.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/scenes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvaFramework
{
class ParticleCGameObject;
} // namespace CorvaFramework

namespace CorvaGame
{

class Role;

// The pool of records (`m_Pool`, capacity 50) is class-wide state behind Create and Destroy rather than a
// static member, so that it is reset with the rest of the class-wide state between runs.
class FighterInfo
{
public:
    static constexpr int PoolMax = 50;

    uint64_t guid = 0;
    uint16_t pos = 0;
    uint16_t fighter_id = 0;
    uint16_t group_index = 0;
    uint8_t needcommand = 0;
    uint8_t type = 0;
    uint16_t template_id = 0;
    uint32_t shape = 0;
    // The record's name colour.
    uint32_t scale = 0;
    std::string name;
    uint32_t hp = 0;
    uint32_t hp_max = 0;
    uint32_t mp = 0;
    uint32_t mp_max = 0;
    uint16_t weapon = 0;
    std::string weapon_effect;
    int32_t pk_value = 0;
    // -1 while alive.
    int32_t die_type = -1;
    // Taken from the pool and not given back.
    bool is_using = false;

    // A record from the pool filled from the server's.
    static std::shared_ptr<FighterInfo> Create(const NetworkProtocol::FIGHTER_INFO& info);
    void SetInfo(const NetworkProtocol::FIGHTER_INFO* info);
    // Back to the pool once; a record given back already is left alone.
    static void Destroy(const std::shared_ptr<FighterInfo>& info);
    // The pool's calls: on hand-out (nothing), on return (all but die_type cleared), on release (nothing).
    void Initialization() {}
    void Reset();
    void Release() {}
    // Records idle in the pool (class-wide; reset with the class-wide state).
    static int IdleCount();
};

class CameraPathGo;

class RoleFight : public RoleElement
{
public:
    // The own side's sites, the other side's and the first viewer site.
    static constexpr uint16_t OUR_SITE_INDEX_MIN = 1;
    static constexpr uint16_t OUR_SITE_INDEX_MAX = 55;
    static constexpr uint16_t ENEMY_SITE_INDEX_MIN = 101;
    static constexpr uint16_t ENEMY_SITE_INDEX_MAX = 155;
    static constexpr uint16_t VIEWER_SITE_INDEX_MIN = 200;

    void OnInitialization() override;
    void OnClear() override;
    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override;

    const std::shared_ptr<FighterInfo>& GetFighterInfo() const { return m_FighterInfo; }
    void SetFighterInfo(std::shared_ptr<FighterInfo> info) { m_FighterInfo = std::move(info); }

    // DIE_W1 for a record with no hp left, else the stance last set.
    eRoleMovement CurrentAction() const;
    void SetCurrentAction(eRoleMovement movement) { m_CurrentAction = movement; }
    // A fighter record exists and its site lies on the own side.
    bool IsOurLineUp() const;

    // Makes the effect follow the model's object (position only) through the role's effect element; one
    // added before the model arrived is attached again when it does. Nothing without the element.
    void AddEffect(const std::string& key, std::shared_ptr<CorvaFramework::ParticleCGameObject> effect,
                   Platform::Engine::Vector3 offset, int lifeTime, bool addHeight);

    // The selection marker over the fighter: made under the model, hidden at once while a bout is shown,
    // over the own fighter or with the own auto-fight on; none for group 3.
    void CreateKeZhiEffect();
    void SetKeZhiEffectVisible(bool visible);
    // The model's scale by fighter kind, the plate's fight offset, its in-fight block and name colours.
    void ScaleModel(Role& role, uint16_t templateId, uint8_t fighterType);
    // Whether the plate shows the fighter's blood bar, by fight type and side.
    void SetBloodVisible(Role& role);

    // The fight scene's shared renderers by model id, whose shared material a fight shader may take.
    // BattleManager::sharedMaterialDic is this map: it lives here, class-wide, because the role layer
    // fills it and lies below the fight layer.
    using SharedRendererMap = std::map<uint16_t, Platform::Engine::ObjectRef<Platform::Engine::Renderer>>;
    static SharedRendererMap& SharedRenderers();
    // Keeps the skinned renderer of the model object's first direct child that has one, under the model
    // id (the waiting one, else the current), when the map has none for that id. Stored as the model's
    // renderer-saving call on initialisation; no model step calls it.
    void SaveSharedRenderer();
    // The fight types (bits over 0..11) in which the other side's bars follow "EnemyBloodVisible".
    static constexpr uint32_t EnemyBloodFightTypes = 0xE6E;
    static constexpr uint16_t NoMarkerGroup = 3;
    static constexpr uint64_t KeZhiEffectId = 2;

    bool IsShowHP = true;
    int32_t DieType = -1;
    uint32_t LineupId = 0;
    uint32_t BattleSite = 0;
    // The fighter has its command for the bout.
    bool isReady = false;
    bool IsModelCompleted() const { return m_IsModelCompleted; }
    std::shared_ptr<CorvaFramework::ParticleCGameObject> keZhiEffect;
    // Set by the camera-path show action; destroyed on clear.
    std::shared_ptr<CameraPathGo> CameraPath;

private:
    void ResetFightState();
    // Facing and height by side, the stance or the death pose, and the scale.
    void OnModelArrived();
    // Facing and height by the record's side, then the stance or the death pose.
    void PoseBySide();
    void DestroyKeZhiEffect();

    std::shared_ptr<FighterInfo> m_FighterInfo;
    eRoleMovement m_CurrentAction = eRoleMovement::ATTSTAND_W1;
    bool m_IsModelCompleted = false;
    std::vector<std::string> m_EffectKeys;
};

} // namespace CorvaGame
