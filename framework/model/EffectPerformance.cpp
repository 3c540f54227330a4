/*
 * Places an effect from the game time passed since its start: Move and FollowTarget record the
 * start time, the lifetime and the offset, and each Update works the position out anew from these,
 * so uneven frame lengths add up to no drift. FollowTarget has to come before SetFollowTarget,
 * because it overwrites the offset and the height mode that a height is worked into. Instances are
 * shared through one pool, and Reset brings timing, offset and height back to their defaults
 * between uses.
 */
#include "framework/model/EffectPerformance.h"

#include <algorithm>

#include "framework/base/ClassStatic.h"
#include "framework/resource/RefObject.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{

struct EffectPerformancePool
{
    PoolObject<EffectPerformance> m_Pool{EffectPerformance::PoolCapacity};
};

PoolObject<EffectPerformance>& Pool()
{
    return ClassStatic<EffectPerformancePool>().m_Pool;
}

} // namespace

std::shared_ptr<EffectPerformance> EffectPerformance::Create()
{
    return Pool().Create();
}

void EffectPerformance::Delete(std::shared_ptr<EffectPerformance> performance)
{
    Pool().Delete(std::move(performance));
}

float EffectPerformance::Now()
{
    return static_cast<float>(Platform::Engine::Time::GameTime());
}

void EffectPerformance::Move(std::shared_ptr<ParticleCGameObject> effect, Vector3 targetPos, Vector3 offset, int time)
{
    m_Type = EffectPerformanceType::MOVE_TO_POS;
    m_TargetPos = targetPos;
    // Milliseconds become seconds: 250 gives 0.25. The result is above zero for any input, which
    // Update needs because it divides by it.
    m_LifeTime = time < 1 ? 1.0F : static_cast<float>(time) / 1000.0F;
    m_StartTime = Now();
    m_Effect = std::move(effect);
    // The offset shifts the start alone; targetPos is used as given, so the path ends exactly
    // there.
    m_StartPos = (m_Effect ? m_Effect->LocalPosition() : Vector3::zero()) + offset;
    m_Offset = offset;
}

void EffectPerformance::FollowTarget(std::shared_ptr<ParticleCGameObject> effect, Vector3 offset, int time,
                                     bool addHeight)
{
    m_Type = EffectPerformanceType::FOLLOW_TARGET;
    m_StartTime = Now();
    m_LifeTime = static_cast<float>(time) / 1000.0F;
    m_Effect = std::move(effect);
    m_Offset = offset;
    m_AddHeight = addHeight;
}

void EffectPerformance::ChangeHeight(float height)
{
    if (m_AddHeight)
    {
        // Adds only the change in height, so repeated calls do not pile up: with an offset y of
        // 0.5, height 2 gives 2.5, and height 3 after it gives 3.5.
        m_Offset.y += height - m_ModelHeight;
        m_ModelHeight = height;
    }
}

void EffectPerformance::SetFollowTarget(const std::shared_ptr<CGameObject>& target, float height)
{
    m_FollowTarget = target;
    ChangeHeight(height);
}

void EffectPerformance::SetFollowTarget(const std::shared_ptr<CGameObject>& target, float height, bool onlyPos)
{
    m_FollowTarget = target;
    m_OnlyPos = onlyPos;
    ChangeHeight(height);
}

void EffectPerformance::SetFollowTarget(SceneObject* target, bool onlyPos)
{
    m_FollowTargetGo = target;
    m_OnlyPos = onlyPos;
}

void EffectPerformance::Update()
{
    if (m_IsFinished)
    {
        return;
    }
    const float elapsed = Now() - m_StartTime;
    // Marks the end but still places the effect below, so a step that comes late lands a move on
    // its target: at 0.3 s of a 0.25 s lifetime the fraction is clamped to 1.
    if (m_LifeTime >= 0.0F && elapsed >= m_LifeTime)
    {
        m_IsFinished = true;
    }
    if (!m_Effect)
    {
        return;
    }
    if (m_Type == EffectPerformanceType::MOVE_TO_POS)
    {
        const float fraction = std::clamp(elapsed / m_LifeTime, 0.0F, 1.0F);
        m_Effect->LocalPosition(Vector3::Lerp(m_StartPos, m_TargetPos, fraction));
        return;
    }
    if (const std::shared_ptr<CGameObject>& target = m_FollowTarget)
    {
        // With m_OnlyPos the offset is added along fixed axes; otherwise it goes through the
        // target's transform and so turns with the target.
        if (m_OnlyPos)
        {
            m_Effect->LocalPosition(target->LocalPosition() + m_Offset);
        }
        else if (Platform::Engine::Transform* transform = target->GetTransform())
        {
            m_Effect->LocalPosition(transform->TransformPoint(m_Offset));
        }
        return;
    }
    if (SceneObject* go = m_FollowTargetGo.Get())
    {
        const Platform::Engine::Transform& transform = go->GetTransform();
        m_Effect->LocalPosition(m_OnlyPos ? transform.Position() + m_Offset : transform.TransformPoint(m_Offset));
    }
}

void EffectPerformance::Reset()
{
    if (m_Effect)
    {
        m_Effect->Destroy();
    }
    m_Effect.reset();
    m_LifeTime = -1.0F;
    m_StartTime = 0.0F;
    m_IsFinished = false;
    m_StartPos = Vector3::zero();
    m_TargetPos = Vector3::zero();
    m_Offset = Vector3::zero();
    m_AddHeight = false;
    m_OnlyPos = true;
    // Back to zero, so that the next user's first height is added in full.
    m_ModelHeight = 0.0F;
}

} // namespace CorvaFramework
