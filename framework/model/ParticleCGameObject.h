#pragma once
// A scene-object wrapper that shows one particle effect: an instance of a resource key taken from the
// model pool and hung under the wrapper's own engine object, with optional overrides of the effect's
// timing, colour, speed and draw order. Overrides written before the instance arrives are applied when
// it arrives. Destroying the wrapper gives the instance back to the model pool. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/model/CGameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/math/Color.h"
#include "platform/runtime/Event.h"

namespace CorvaFramework
{

class ParticleCGameObject : public CGameObject
{
public:
    enum class eParticleMember : int32_t
    {
        key = 27,
        go = 28,
        go_max = 29,
        parent = 30,
        assetKey = 31,
        material = 32,
        duration = 33,
        looping = 34,
        startDelay = 35,
        startLifetime = 36,
        startSpeed = 37,
        startColor = 38,
        simulationSpeed = 39,
        orderInLayer = 40,
        max = 41,
    };

    using ParticleSystem = Platform::Engine::ParticleSystem;
    using Color = Platform::Engine::Color;
    // Raised once an instance is shown, with the asset key (not the wrapper's key) and the instance.
    using OnParticleEffectLoaded = std::function<void(const std::string& Key, SceneObject* result)>;
    using EventCallBack = std::function<void(const std::string&)>;

    ParticleCGameObject();
    ~ParticleCGameObject() override;

    // From a particle-table row: none when the table has no row `Id`.
    static std::shared_ptr<ParticleCGameObject> CreateParticle(const std::string& key, uint64_t Id,
                                                               const std::shared_ptr<CGameObject>& parent,
                                                               OnParticleEffectLoaded callback = nullptr);
    static std::shared_ptr<ParticleCGameObject> CreateParticle(const std::string& key, const std::string& AssetKey,
                                                               const std::shared_ptr<CGameObject>& parent);

    // A new engine object named `key` (a none `go` makes one).
    void Initialization(const std::string& key, SceneObject* go, bool isUI, bool isRes, bool isModelPool);

    Platform::Runtime::Event<const std::string&, SceneObject*> OnLoadedParticleGameobject;
    uint64_t prefabCallBackId = 0;

    // Overrides; reading an absent one gives no value (0 for the draw order).
    std::optional<float> Duration() const { return GetMember(MemberKey(eParticleMember::duration)).ToSingleNull(); }
    void Duration(std::optional<float> value) { SetMember(MemberKey(eParticleMember::duration), SValue(value)); }
    std::optional<bool> Looping() const { return GetMember(MemberKey(eParticleMember::looping)).ToBooleanNull(); }
    void Looping(std::optional<bool> value) { SetMember(MemberKey(eParticleMember::looping), SValue(value)); }
    std::optional<float> StartDelay() const { return GetMember(MemberKey(eParticleMember::startDelay)).ToSingleNull(); }
    void StartDelay(std::optional<float> value) { SetMember(MemberKey(eParticleMember::startDelay), SValue(value)); }
    std::optional<float> StartLifetime() const
    {
        return GetMember(MemberKey(eParticleMember::startLifetime)).ToSingleNull();
    }
    void StartLifetime(std::optional<float> value) { SetMember(MemberKey(eParticleMember::startLifetime), SValue(value)); }
    std::optional<float> StartSpeed() const { return GetMember(MemberKey(eParticleMember::startSpeed)).ToSingleNull(); }
    void StartSpeed(std::optional<float> value) { SetMember(MemberKey(eParticleMember::startSpeed), SValue(value)); }
    std::optional<Color> StartColor() const { return GetMember(MemberKey(eParticleMember::startColor)).ToColorNull(); }
    void StartColor(std::optional<Color> value) { SetMember(MemberKey(eParticleMember::startColor), SValue(value)); }
    std::optional<float> SimulationSpeed() const
    {
        return GetMember(MemberKey(eParticleMember::simulationSpeed)).ToSingleNull();
    }
    void SimulationSpeed(std::optional<float> value)
    {
        SetMember(MemberKey(eParticleMember::simulationSpeed), SValue(value));
    }
    virtual int32_t OrderInLayer() const { return GetMember(MemberKey(eParticleMember::orderInLayer)).ToInt32(); }
    virtual void OrderInLayer(int32_t value) { SetMember(MemberKey(eParticleMember::orderInLayer), SValue(value)); }

    virtual std::string Key() const { return GetMember(MemberKey(eParticleMember::key)).ToString(); }
    virtual void Key(const std::string& value) { SetMember(MemberKey(eParticleMember::key), SValue(value)); }
    virtual std::string AssetKey() const { return GetMember(MemberKey(eParticleMember::assetKey)).ToString(); }
    // A shown instance goes back to the model pool first; the write starts the load of the new key.
    virtual void AssetKey(const std::string& value);

    // The main object: the wrapper of the shown instance. Writing none destroys the one there is.
    std::shared_ptr<CGameObject> MainGO() const;
    void MainGO(const std::shared_ptr<CGameObject>& value);
    // The owner wrapper; writing none while one is set destroys this effect. SetParent is the same.
    std::shared_ptr<CGameObject> Parent() const;
    void Parent(const std::shared_ptr<CGameObject>& value);
    void SetParent(const std::shared_ptr<CGameObject>& value) { Parent(value); }

    // The particle system on the main object itself; none without a main object.
    ParticleSystem* Particle() const;
    // Every particle system of the main object and its descendants on active objects.
    std::vector<ParticleSystem*> Particles() const;

    void Play();
    void Stop();
    // After `lifeTime` milliseconds (when above 0) the frame timer calls `eventCallBack` with Key once.
    void DelayRemoveEffect(int lifeTime, EventCallBack eventCallBack);

    // False (nothing happens) when `name` is not a decimal integer; else asks the model pool for it.
    bool LoadResoure(const std::string& name);
    void OnLoadResoure(const std::string& name, SceneObject* object);
    // Gives a recorded instance back to the model pool through its main wrapper.
    void UnLoadResource(SceneObject* obj);
    virtual void OnResoure(const std::string& name, SceneObject* resObject);

    using CGameObject::Destroy;
    void Destroy() override;

    // Instances taken from the model pool and not given back, by engine instance id; for inspection.
    const std::map<int, std::string>& ResoureNames() const { return m_ResoureNames; }

    // A wrapper as a bag value, and back (none for any other value).
    static SValue ObjectValue(const std::shared_ptr<CGameObject>& object);
    static std::shared_ptr<CGameObject> ObjectOf(const SValue& value);

protected:
    void OnDestroy() override;
    void RelationChildMembers() override;
    void OnChangedMember(int32_t key, const SValue& value) override;

private:
    static constexpr int32_t MemberKey(eParticleMember member) { return static_cast<int32_t>(member); }
    // The change rule of one key with the value now stored.
    void ApplyMember(int32_t key, const SValue& stored);
    void ApplyStartColor(Color color);

    std::map<int, std::string> m_ResoureNames;
};

} // namespace CorvaFramework
