#pragma once
// Plays the effects that the game server places on the map: a notice names a particle-table row, a grid
// cell and a count, and that many instances play at the cell one after another, each removed again after
// the row's duration (milliseconds). Leaving the scene forgets the effects shown and cancels the plays
// still waiting. Every other effect is made directly as a particle object. Main thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "framework/kernel/Module.h"
#include "framework/message/BaseMessage.h"
#include "framework/utility/Pair.h"

namespace NetworkProtocol
{
class NotifyMapEffect;
}

namespace CorvaFramework
{

class ParticleCGameObject;

class ParticleModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::ParticleModule};
    ParticleModule();
    ~ParticleModule() override;

    ModuleType Type() const override { return ModuleType::ParticleModule; }

    bool LoadResource(int32_t assetKey, const std::shared_ptr<ParticleCGameObject>& element);
    void UnLoadResource(const std::shared_ptr<ParticleCGameObject>& obj);

    void OnExitScene(const BaseMessage& message);
    void OnRecv_NotifyMapEffect(const NetworkProtocol::NotifyMapEffect& protocol);
    // Plays one announced effect by its event key ("Particle_<n>").
    void OnDelayPlaySceneEffect(const std::string& key);
    // Removes one shown effect by its effect key ("SceneEffect_<resource key>_<event key>").
    void OnDelayRemoveSceneEffect(const std::string& key);

    // The counter that numbers the event keys; it only grows.
    static int64_t EFFECT_NUM();

    // For inspection.
    const std::unordered_map<std::string, std::shared_ptr<ParticleCGameObject>>& Effects() const { return m_Effects; }
    // Resource key, duration (ms), grid x, grid y of each announced effect that has not played yet.
    const std::unordered_map<std::string, Pair4<int32_t, int32_t, int32_t, int32_t>>& EffectInfos() const
    {
        return m_EffectInfos;
    }

protected:
    bool OnInitialization() override;
    void OnReset() override {}
    void OnRelease() override;
    Platform::Routine OnStart() override;
    void OnUpdate() override {}

private:
    std::unordered_map<std::string, std::shared_ptr<ParticleCGameObject>> m_Effects;
    std::unordered_map<std::string, Pair4<int32_t, int32_t, int32_t, int32_t>> m_EffectInfos;
    // Event keys whose play timer has not fired yet.
    std::set<std::string> m_PendingPlays;
    // Timer callbacks hold this, so one that fires after the module is gone does nothing.
    std::shared_ptr<ParticleModule*> m_Self;
};

} // namespace CorvaFramework
