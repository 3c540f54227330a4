/*
 * Keeps the effects attached to one role in three separate stores and ends them in time. Execute
 * puts an effect in m_Effects, where a one-shot timer, Stop, a replacement or OnClear destroys it.
 * MoveToTarget and the FollowTarget methods wrap an effect in a performance kept in
 * m_UpdateEffects, which OnUpdate steps until it reports that it is finished. Icon effects live in
 * three parallel vectors, counted per effect id, and OnUpdate places them afresh after stepping
 * the performances. FullKey builds the keys of the first two stores, and OnClear empties all three
 * and restarts the key index.
 */
#include "game/role/core/RoleActionMagic.h"

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/model/CGameObject.h"
#include "framework/model/EffectPerformance.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleModel.h"

#include <algorithm>

namespace CorvaGame
{
namespace
{

using CorvaFramework::EffectPerformance;

void DestroyEffect(const RoleActionMagic::Effect& effect)
{
    if (effect != nullptr)
    {
        effect->Destroy();
    }
}

void DeleteTimer(const std::string& key)
{
    if (CorvaFramework::FrameTimerModule* timer = CorvaFramework::Modules::FrameTimer())
    {
        timer->DelTimer(key);
    }
}

} // namespace

RoleActionMagic::RoleActionMagic() : m_Self(std::make_shared<RoleActionMagic*>(this)) {}

RoleActionMagic::~RoleActionMagic()
{
    *m_Self = nullptr;
}

void RoleActionMagic::OnInitialization()
{
    SetUpdateMode(UpdateType::Normal);
}

// Without a life time the key repeats: role 12 with key "hit" gives "12hit" each time. With one,
// and m_Index at 3, it gives "12hit3" and then "12hit4". Each call with a positive life time uses
// up an index, so a caller must keep the result instead of building the key again.
std::string RoleActionMagic::FullKey(const std::string& key, int lifeTime)
{
    std::string full = (Host() != nullptr ? std::to_string(Host()->ID()) : std::string("0")) + key;
    if (lifeTime > 0)
    {
        full += std::to_string(m_Index++);
    }
    return full;
}

float RoleActionMagic::ModelHeight() const
{
    const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    return model != nullptr ? model->ModelHeight() : 0.0f;
}

void RoleActionMagic::Execute(const std::string& key, Effect effect, int lifeTime)
{
    const std::string full = FullKey(key, lifeTime);
    if (const Effect* held = m_Effects.Find(full))
    {
        // The effect is destroyed while the pointer into the dictionary still holds. The timer
        // goes too, or it would fire under the same key and destroy the new effect early.
        DestroyEffect(*held);
        m_Effects.Remove(full);
        DeleteTimer(full);
    }
    m_Effects.Add(full, std::move(effect));
    // At 0 or below no timer is set, and the effect stays until Stop, a replacement or OnClear
    // ends it.
    if (lifeTime >= 1)
    {
        if (CorvaFramework::FrameTimerModule* timer = CorvaFramework::Modules::FrameTimer())
        {
            // The timer gets a weak reference to the cell and not a plain this, so a late call
            // finds out that the element is gone.
            std::weak_ptr<RoleActionMagic*> self = m_Self;
            timer->AddTimer(
                full,
                [self](const std::string& fired)
                {
                    if (auto alive = self.lock(); alive != nullptr && *alive != nullptr)
                    {
                        (*alive)->OnTimer(fired);
                    }
                },
                lifeTime, CorvaFramework::TimerEventType::Once);
        }
    }
}

void RoleActionMagic::OnTimer(const std::string& key)
{
    // The key is no longer found once Stop or OnClear has removed the entry, so a late timer
    // changes nothing.
    if (const Effect* held = m_Effects.Find(key))
    {
        DestroyEffect(*held);
        m_Effects.Remove(key);
    }
}

void RoleActionMagic::DeletePerformance(const std::string& fullKey)
{
    if (const Performance* stored = m_UpdateEffects.Find(fullKey))
    {
        EffectPerformance::Delete(*stored);
        m_UpdateEffects.Remove(fullKey);
    }
}

void RoleActionMagic::MoveToTarget(const std::string& key, Effect effect, Vector3 targetPos, Vector3 offset,
                                   int lifeTime)
{
    const std::string full = FullKey(key, lifeTime);
    // Matters for life times of 0 or below, whose keys repeat: the performance left under the key
    // must go before the new one takes its place.
    DeletePerformance(full);
    Performance performance = EffectPerformance::Create();
    performance->Move(std::move(effect), targetPos, offset, lifeTime);
    m_UpdateEffects.Add(full, std::move(performance));
}

std::string RoleActionMagic::FollowTarget(const std::string& key, Effect effect,
                                          const std::shared_ptr<CorvaFramework::CGameObject>& target, Vector3 offset,
                                          int lifeTime, bool addHeight, bool onlyPos)
{
    const std::string full = FullKey(key, lifeTime);
    DeletePerformance(full);
    const float height = addHeight ? ModelHeight() : 0.0f;
    Performance performance = EffectPerformance::Create();
    performance->FollowTarget(std::move(effect), offset, lifeTime, addHeight);
    performance->SetFollowTarget(target, height, onlyPos);
    m_UpdateEffects.Add(full, std::move(performance));
    return full;
}

std::string RoleActionMagic::FollowTargetGameObject(const std::string& key, Effect effect,
                                                    Platform::Engine::SceneObject* target, Vector3 offset,
                                                    int lifeTime, bool addHeight, bool onlyPos)
{
    // The base call runs with no target, and the scene object is set right after it with the
    // caller's onlyPos. The returned key is needed for the lookup, since a second FullKey call
    // would give another index.
    const std::string full = FollowTarget(key, std::move(effect), nullptr, offset, lifeTime, addHeight, true);
    if (const Performance* stored = m_UpdateEffects.Find(full))
    {
        (*stored)->SetFollowTarget(target, onlyPos);
    }
    return full;
}

void RoleActionMagic::SetFollowTarget(const std::string& fullKey)
{
    const Performance* stored = m_UpdateEffects.Find(fullKey);
    if (stored == nullptr)
    {
        return;
    }
    // Without a host or model the target becomes null and the height 0.
    const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    (*stored)->SetFollowTarget(model != nullptr ? model->Go() : nullptr, ModelHeight());
}

void RoleActionMagic::SetFontEffect(const std::string&, int effectId, Effect effect)
{
    const std::string id = std::to_string(effectId);
    const auto found = std::find(m_FontEffectKeys.begin(), m_FontEffectKeys.end(), id);
    if (found != m_FontEffectKeys.end())
    {
        // The icon shows already; one more holder.
        DestroyEffect(effect);
        ++m_ReferenceCount[static_cast<std::size_t>(found - m_FontEffectKeys.begin())];
        return;
    }
    // At six icons the oldest, at index 0, makes room whatever its count is. A later
    // RemoveFontEffect for that id finds nothing and returns.
    if (m_FontEffectKeys.size() >= static_cast<std::size_t>(FONT_EFFECT_MAX_NUM))
    {
        RemoveFontEffectAt(0);
    }
    m_FontEffectKeys.push_back(id);
    m_FontEffects.push_back(std::move(effect));
    m_ReferenceCount.push_back(1);
}

void RoleActionMagic::RemoveFontEffect(const std::string&, int effectId)
{
    const auto found = std::find(m_FontEffectKeys.begin(), m_FontEffectKeys.end(), std::to_string(effectId));
    if (found == m_FontEffectKeys.end())
    {
        return;
    }
    const auto index = static_cast<std::size_t>(found - m_FontEffectKeys.begin());
    // An id set twice has count 2: the first removal leaves 1 and the icon stays, the second
    // reaches 0 and destroys it.
    if (--m_ReferenceCount[index] <= 0)
    {
        RemoveFontEffectAt(index);
    }
}

// The index must be below the size of the vectors. All three lose the same index, since an icon,
// its id and its count are matched by position alone.
void RoleActionMagic::RemoveFontEffectAt(std::size_t index)
{
    DestroyEffect(m_FontEffects[index]);
    m_FontEffects.erase(m_FontEffects.begin() + static_cast<std::ptrdiff_t>(index));
    m_FontEffectKeys.erase(m_FontEffectKeys.begin() + static_cast<std::ptrdiff_t>(index));
    m_ReferenceCount.erase(m_ReferenceCount.begin() + static_cast<std::ptrdiff_t>(index));
}

void RoleActionMagic::Stop(const std::string& key)
{
    const std::string full = FullKey(key, 0);
    // Held effects are looked up first; a performance under the same key is deleted only when
    // there is no such effect.
    if (const Effect* held = m_Effects.Find(full))
    {
        DestroyEffect(*held);
        DeleteTimer(full);
        m_Effects.Remove(full);
        return;
    }
    DeletePerformance(full);
}

void RoleActionMagic::OnUpdate()
{
    // Finished ones are removed after the pass, so the dictionary stays as it is while it is walked.
    for (auto& [key, performance] : m_UpdateEffects)
    {
        if (performance->IsFinished())
        {
            m_OverList.push_back(key);
        }
        else
        {
            performance->Update();
        }
    }
    for (const std::string& key : m_OverList)
    {
        DeletePerformance(key);
    }
    m_OverList.clear();
    LayoutFontEffects();
}

void RoleActionMagic::LayoutFontEffects()
{
    const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    if (model == nullptr || model->Go() == nullptr)
    {
        return;
    }
    const Vector3 origin = model->Go()->LocalPosition();
    const int count = static_cast<int>(m_FontEffects.size());
    for (int row = 0;; ++row)
    {
        // With five icons row 0 gets min(5, 3) = 3, row 1 gets min(2, 3) = 2, and row 2 gets
        // min(-1, 3) = -1, which ends the loop.
        const int n = std::min(count - FONT_EFFECT_ROW_NUM * row, FONT_EFFECT_ROW_NUM);
        if (n < 1)
        {
            break;
        }
        for (int i = 0; i < n; ++i)
        {
            const Effect& icon = m_FontEffects[static_cast<std::size_t>(FONT_EFFECT_ROW_NUM * row + i)];
            // A null icon keeps its slot, so its neighbours do not close the gap.
            if (icon == nullptr)
            {
                continue;
            }
            // Centres the row on the model: three icons stand at -0.4, 0 and 0.4, two at -0.2 and
            // 0.2. Rows go down by 0.7, from 0.4 to -0.3.
            const float x = (static_cast<float>(i) - static_cast<float>(n) / 2.0f + 0.5f) * FONT_EFFECT_SPACE;
            const float y = 0.4f - 0.7f * static_cast<float>(row);
            icon->LocalPosition(origin + Vector3{x, y, -0.5f});
        }
    }
}

void RoleActionMagic::OnClear()
{
    // Updates end first, then each store is destroyed entry by entry before it is cleared, as
    // clearing alone would not call Destroy or remove the timers.
    SetUpdateMode(UpdateType::Not);
    for (auto& [key, effect] : m_Effects)
    {
        DestroyEffect(effect);
        DeleteTimer(key);
    }
    m_Effects.Clear();
    m_Index = 0;
    for (auto& [key, performance] : m_UpdateEffects)
    {
        EffectPerformance::Delete(performance);
    }
    m_UpdateEffects.Clear();
    m_OverList.clear();
    for (const Effect& icon : m_FontEffects)
    {
        DestroyEffect(icon);
    }
    m_FontEffects.clear();
    m_FontEffectKeys.clear();
    m_ReferenceCount.clear();
}

} // namespace CorvaGame
