#pragma once
// The show actions of fight playback: the timed actions the client commands fill their groups with. Each
// holds its kind and its own fields; what it does on its host, the scene or the camera is its start step.
// Until a class has its own, the base start step runs and the action ends by its life time, or at once
// when it has none.

#include <cstdint>
#include <memory>

#include "game/fight/CAction.h"
#include "platform/engine/Routine.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaFramework
{
class ParticleCGameObject;
} // namespace CorvaFramework

namespace CorvaGame
{

class ActionGroup;
class CameraPathGo;
class Role;
class RoleElement;

class ShowActionPlay : public CAction
{
public:
    ShowActionPlay() : CAction(ShowActionType::eSAT_PLAY) {}
    void OnStart() override;
    void OnUpdate() override {}
    void OnPlayEnd(RoleElement* sender);
    void ActionEnd();
};

class ShowActionMove : public CAction
{
public:
    enum class MoveCoord : int32_t
    {
        eSAM_MOVE_TO_TARGET = 0,
        eSAM_MOVE_TO_ID = 1,
        eSAM_MOVE_TO_POS = 2,
        eSAM_MOVE_TO_OFFSET = 3,
    };

    ShowActionMove() : CAction(ShowActionType::eSAT_MOVE) {}
    void OnStart() override;
    void OnMoveToArrial(RoleElement* sender);
};

class ShowActionMagic : public CAction
{
public:
    enum class MagicCoord : int32_t
    {
        eMC_TARGET = 0,
        eMC_SELF = 1,
        eMC_OUR_CENTER = 2,
        eMC_ENEMY_CENTER = 3,
        eMC_CENTER = 4,
        eMC_BULLET = 5,
        eMC_SELF_HEAD = 6,
        eMC_FOLLOW_CAMERA = 7,
        eMC_LEFT_TOP = 8,
        eMC_RIGHT_TOP = 9,
        eMC_LEFT_BOTTOM = 10,
        eMC_RIGHT_BOTTOM = 11,
        eMC_ICON_MAGIC = 12,
    };

    ShowActionMagic() : CAction(ShowActionType::eSAT_MAGIC) {}
    void OnStart() override;
    // The effect made by the last start step; null once its holder has let it go.
    std::shared_ptr<CorvaFramework::ParticleCGameObject> EffectGo() const { return m_EffectGo.lock(); }

protected:
    // The host's effect element or the icon row owns the effect; the pooled action only looks at it.
    std::weak_ptr<CorvaFramework::ParticleCGameObject> m_EffectGo;
};

class ShowActionUI : public CAction
{
public:
    enum class UIChangeType : int32_t
    {
        eUI_HP_CHANGE = 0,
        eUI_MP_CHANGE = 1,
        eUI_SP_CHANGE = 2,
        eUI_SHOW_SKILL_NAME = 3,
        eUI_POP_MSG = 4,
        eUI_ACT_FAIL = 5,
        eUI_MISS = 6,
    };

    ShowActionUI() : CAction(ShowActionType::eSAT_UI) {}
    void OnStart() override;
    void OnUpdate() override {}
};

class ShowActionSound : public CAction
{
public:
    ShowActionSound() : CAction(ShowActionType::eSAT_SOUND) {}
    void OnStart() override;
};

class ShowActionLight : public CAction
{
public:
    ShowActionLight() : CAction(ShowActionType::eSAT_LIGHT) {}
    void OnStart() override;
};

class ShowActionCamera : public CAction
{
public:
    ShowActionCamera() : CAction(ShowActionType::eSAT_CAMERA) {}
    void OnStart() override;

protected:
    // The running shake; the action never stops it.
    Platform::RoutineHandle m_ShakeCoroutine;
};

class ShowActionTranslucent : public CAction
{
public:
    ShowActionTranslucent() : CAction(ShowActionType::eSAT_TRANSLUCENT) {}
    void OnStart() override;
    void Exit() override;
    void OnUpdate() override {}
};

class ShowActionTimeScale : public CAction
{
public:
    ShowActionTimeScale() : CAction(ShowActionType::eSAT_TIMESCALE) {}
    void Enter() override;
    void OnStart() override;
    void Exit() override;
    void Reset() override;
    void OnUpdate() override;

protected:
    // This action has changed the engine's time scale.
    bool m_IsScale = false;
    // Real seconds since start-up at the start step, and the life in real seconds.
    float m_StartTime = 0;
    float m_LifeTime = 0;
};

class ShowActionCameraPath : public CAction
{
public:
    ShowActionCameraPath() : CAction(ShowActionType::eSAT_CAMERA_PATH) {}
    void OnStart() override;
    void Exit() override;
    void Reset() override;

protected:
    // Gives the view back to the own camera and the path object back to its pool.
    void Recover();

    // The own camera is switched off for the path.
    bool m_IsChange = false;
    // The path object this action gave its host's fight view; a later action's is not touched.
    std::weak_ptr<CameraPathGo> m_Path;
};

class ShowActionAddFighterToScene : public CAction
{
public:
    ShowActionAddFighterToScene() : CAction(ShowActionType::eSAT_ADD_FIGHTER) {}
    void OnStart() override;
};

class ShowActionDie : public CAction
{
public:
    // Bounces allowed; the roll ends at the third.
    static constexpr int MAX_ROLL_COUNT = 2;
    // Degrees the body turns per frame while rolling.
    static constexpr int ROTATE_SPEED = 60;
    // The base roll velocity in logic units per second.
    static constexpr Platform::Engine::Vector3 ROLL_MOVE_SPEED{-15.0f, 0.0f, 0.0f};

    ShowActionDie() : CAction(ShowActionType::eSAT_DEFAULT) {}
    void Enter() override;
    void OnStart() override;
    void Reset() override;
    void OnUpdate() override;
    void OnPlayEnd(RoleElement* sender);
    void CheckSendPetMsg() const;
    bool IsRolling() const { return m_IsRolling; }
    int RollCount() const { return m_RollCount; }

protected:
    // The host while it is still the fight's role for m_FighterId; null once that fighter is gone.
    std::shared_ptr<Role> LiveHost() const;
    void RemoveFighter();

protected:
    bool m_IsRolling = false;
    Platform::Engine::Vector3 m_ScreenSpeed;
    Platform::Engine::Vector3 m_CurHostPos;
    int m_RollCount = 0;
    // The host's role id, kept at the start step.
    uint64_t m_FighterId = 0;
};

class ShowActionHide : public CAction
{
public:
    ShowActionHide() : CAction(ShowActionType::eSAT_DEFAULT) {}
    void OnStart() override;
};

// A new action of the class the action tables name by kind (play to add-fighter), in the group; null for
// any other kind.
CAction* AddShowAction(ActionGroup& group, ShowActionType type);

} // namespace CorvaGame
