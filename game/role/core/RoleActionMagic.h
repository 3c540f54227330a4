#pragma once
// The element that holds the effects fight presentation attaches to a role: effects destroyed after
// their life time, effects flying to a point or following an object (stepped every frame), and up to six
// icon effects laid out in rows of three over the role. Every entry is stored under a full key: the
// role's id, the caller's key and, for an effect with a life time, a running index. Main thread.

#include "game/role/core/RoleElement.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/OrderedDictionary.h"

#include <memory>
#include <string>
#include <vector>

namespace CorvaFramework
{
class CGameObject;
class EffectPerformance;
class ParticleCGameObject;
} // namespace CorvaFramework

namespace Platform::Engine
{
class SceneObject;
}

namespace CorvaGame
{

class RoleActionMagic : public RoleElement
{
public:
    using Vector3 = Platform::Engine::Vector3;
    using Effect = std::shared_ptr<CorvaFramework::ParticleCGameObject>;
    using Performance = std::shared_ptr<CorvaFramework::EffectPerformance>;

    static constexpr int FONT_EFFECT_MAX_NUM = 6;
    static constexpr int FONT_EFFECT_ROW_NUM = 3;
    static constexpr float FONT_EFFECT_SPACE = 0.4f;

    RoleActionMagic();
    ~RoleActionMagic() override;

    void OnInitialization() override;
    void OnClear() override;
    void OnUpdate() override;

    // Holds `effect` (none too) and, for a life time of 1 ms or more, destroys it when a one-shot timer
    // under the full key fires. An entry under the same full key is destroyed first.
    void Execute(const std::string& key, Effect effect, int lifeTime);
    void OnTimer(const std::string& key);
    // Flies the effect from its place plus `offset` to `targetPos` in a straight line (1 s below 1 ms).
    void MoveToTarget(const std::string& key, Effect effect, Vector3 targetPos, Vector3 offset, int lifeTime);
    // Keeps the effect at `target`; a negative life time never ends, 0 ends on the first step. With
    // `addHeight` the model's height is added to the offset. Returns the full key.
    std::string FollowTarget(const std::string& key, Effect effect, const std::shared_ptr<CorvaFramework::CGameObject>& target,
                             Vector3 offset, int lifeTime, bool addHeight, bool onlyPos);
    std::string FollowTargetGameObject(const std::string& key, Effect effect, Platform::Engine::SceneObject* target,
                                       Vector3 offset, int lifeTime, bool addHeight, bool onlyPos);
    // Re-attaches a following effect to the role's current model object.
    void SetFollowTarget(const std::string& fullKey);
    // An icon effect by effect id, counted per holder; the key is not used.
    void SetFontEffect(const std::string& key, int effectId, Effect effect);
    void RemoveFontEffect(const std::string& key, int effectId);
    // Only entries held without a life time can be stopped: the key carries no index.
    void Stop(const std::string& key);
    void Start() {}

    // For inspection.
    const Platform::Runtime::OrderedDictionary<std::string, Effect>& Effects() const { return m_Effects; }
    const Platform::Runtime::OrderedDictionary<std::string, Performance>& UpdateEffects() const
    {
        return m_UpdateEffects;
    }
    const std::vector<Effect>& FontEffects() const { return m_FontEffects; }
    const std::vector<std::string>& FontEffectKeys() const { return m_FontEffectKeys; }
    const std::vector<int>& ReferenceCount() const { return m_ReferenceCount; }
    int Index() const { return m_Index; }

private:
    std::string FullKey(const std::string& key, int lifeTime);
    // Deletes the performance stored under the key (its effect with it); nothing when none is.
    void DeletePerformance(const std::string& fullKey);
    void RemoveFontEffectAt(std::size_t index);
    void LayoutFontEffects();
    float ModelHeight() const;

    Platform::Runtime::OrderedDictionary<std::string, Effect> m_Effects;
    int m_Index = 0;
    Platform::Runtime::OrderedDictionary<std::string, Performance> m_UpdateEffects;
    std::vector<std::string> m_OverList;
    std::vector<Effect> m_FontEffects;
    std::vector<std::string> m_FontEffectKeys;
    std::vector<int> m_ReferenceCount;
    // Timers that fire after the element is gone see it gone.
    std::shared_ptr<RoleActionMagic*> m_Self;
};

} // namespace CorvaGame
