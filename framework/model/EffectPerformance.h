#pragma once
// Moves one particle effect over game time: in a straight line from its start to a target within a
// lifetime, or glued to a target with an offset for a lifetime. The owner takes one from the class-level
// pool (Create), starts it (Move, or FollowTarget and SetFollowTarget), steps it once a frame (Update)
// and gives it back (Delete) once it is finished, which destroys the effect. Main thread only.

#include <cstdint>
#include <memory>

#include "framework/model/ParticleCGameObject.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaFramework
{

enum class EffectPerformanceType : int32_t
{
    MOVE_TO_POS = 0,
    FOLLOW_TARGET = 1,
};

class EffectPerformance
{
public:
    static constexpr int PoolCapacity = 50;

    using Vector3 = Platform::Engine::Vector3;
    using SceneObject = Platform::Engine::SceneObject;

    static std::shared_ptr<EffectPerformance> Create();
    // Resets the instance (its effect is destroyed) and gives it back to the pool.
    static void Delete(std::shared_ptr<EffectPerformance> performance);

    // A `time` below 1 ms moves for one second.
    void Move(std::shared_ptr<ParticleCGameObject> effect, Vector3 targetPos, Vector3 offset, int time);
    // A negative `time` follows without end; 0 ends at the first step. The target is set apart.
    void FollowTarget(std::shared_ptr<ParticleCGameObject> effect, Vector3 offset, int time, bool addHeight);
    // With the height mode on, the offset's y carries `height` in place of the height set before.
    void SetFollowTarget(const std::shared_ptr<CGameObject>& target, float height);
    void SetFollowTarget(const std::shared_ptr<CGameObject>& target, float height, bool onlyPos);
    void SetFollowTarget(SceneObject* target, bool onlyPos);

    void Update();
    bool IsFinished() const { return m_IsFinished; }

    // The pool contract.
    void Initialization() {}
    void Reset();
    void Release() {}

    // For inspection.
    EffectPerformanceType Type() const { return m_Type; }
    Vector3 Offset() const { return m_Offset; }
    float LifeTime() const { return m_LifeTime; }
    const std::shared_ptr<ParticleCGameObject>& Effect() const { return m_Effect; }

private:
    static float Now();
    void ChangeHeight(float height);

    EffectPerformanceType m_Type = EffectPerformanceType::FOLLOW_TARGET;
    bool m_IsFinished = false;
    std::shared_ptr<ParticleCGameObject> m_Effect;
    // The wrapper is held, not watched: once a watched wrapper went, a step fell through to a plain
    // target left from an earlier use of this pooled instance. A plain target gone meanwhile makes a
    // step do nothing.
    std::shared_ptr<CGameObject> m_FollowTarget;
    Platform::Engine::ObjectRef<SceneObject> m_FollowTargetGo;
    Vector3 m_StartPos{};
    Vector3 m_TargetPos{};
    Vector3 m_Offset{};
    float m_LifeTime = -1.0F;
    float m_StartTime = 0.0F;
    bool m_AddHeight = false;
    bool m_OnlyPos = true;
    float m_ModelHeight = 0.0F;
};

} // namespace CorvaFramework
