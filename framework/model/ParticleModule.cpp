/*
 * Turns a notice into a run of spaced plays, linking the steps by string key.
 * OnRecv_NotifyMapEffect stores an entry in m_EffectInfos for each play, then plays it in the same
 * call or leaves its key with the frame timer. OnDelayPlaySceneEffect consumes the entry, builds
 * the effect and keeps it in m_Effects, and a second timer brings the effect's key to
 * OnDelayRemoveSceneEffect. OnExitScene empties both stages, so a callback that arrives afterwards
 * finds no entry and returns.
 */
#include "framework/model/ParticleModule.h"

#include <cmath>
#include <limits>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/model/ParticleSceneServices.h"
#include "protocol/messages/gs_session.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

namespace
{

struct EffectCounter
{
    int64_t value = 0;
};

// Milliseconds as an int, clamped first: a table or notice can make the product of any size, and the
// conversion of an out-of-range float is undefined. The top stays below the frame timer's refused value.
int32_t ClampedMilliseconds(float value)
{
    constexpr int32_t Highest = std::numeric_limits<int32_t>::max() - 1;
    // NaN fails both range tests below, so it must be caught first or it would reach the cast.
    if (std::isnan(value))
    {
        return 0;
    }
    // Highest has no exact float form: 2147483646 rounds up to 2147483648. The test still holds,
    // because the largest float below that is 2147483520, which fits the result type.
    if (value >= static_cast<float>(Highest))
    {
        return Highest;
    }
    if (value <= static_cast<float>(std::numeric_limits<int32_t>::min()))
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

FrameTimerModule::CallBack Guarded(const std::shared_ptr<ParticleModule*>& self,
                                   void (ParticleModule::*method)(const std::string&))
{
    // The callback keeps a weak reference: a shared one would keep the pointer cell alive after
    // the module, and the call would then go through a dangling pointer.
    std::weak_ptr<ParticleModule*> weak = self;
    return [weak, method](const std::string& key)
    {
        if (auto module = weak.lock())
        {
            ((*module)->*method)(key);
        }
    };
}

} // namespace

ParticleModule* Modules::Particle()
{
    return Modules::CallCondition<ParticleModule>(ModuleType::ParticleModule);
}

ParticleModule::ParticleModule() : m_Self(std::make_shared<ParticleModule*>(this)) {}

ParticleModule::~ParticleModule() = default;

int64_t ParticleModule::EFFECT_NUM()
{
    return ClassStatic<EffectCounter>().value;
}

bool ParticleModule::OnInitialization()
{
    if (MessageModule* messages = Modules::Message())
    {
        messages->Register(CorvaGame::GM::ExitScene, OnMessage(this, &ParticleModule::OnExitScene));
    }
    return true;
}

void ParticleModule::OnRelease()
{
    if (MessageModule* messages = Modules::Message())
    {
        messages->UnRegister(CorvaGame::GM::ExitScene, OnMessage(this, &ParticleModule::OnExitScene));
    }
}

Platform::Routine ParticleModule::OnStart()
{
    co_await Platform::NextFrame{};
}

bool ParticleModule::LoadResource(int32_t, const std::shared_ptr<ParticleCGameObject>&)
{
    return true;
}

void ParticleModule::UnLoadResource(const std::shared_ptr<ParticleCGameObject>&) {}

void ParticleModule::OnExitScene(const BaseMessage&)
{
    // This releases the module's references without calling Destroy. A removal timer that fires
    // later finds no entry and does nothing.
    m_Effects.clear();
    // A play still waiting would show its effect in whatever scene comes next.
    FrameTimerModule* timer = Modules::FrameTimer();
    for (const std::string& key : m_PendingPlays)
    {
        if (timer != nullptr)
        {
            timer->DelTimer(key);
        }
        m_EffectInfos.erase(key);
    }
    m_PendingPlays.clear();
}

void ParticleModule::OnRecv_NotifyMapEffect(const NetworkProtocol::NotifyMapEffect& protocol)
{
    ParticleSceneServices& scene = ParticleSceneServices::Current();
    if (protocol.map_id != scene.MapID())
    {
        CDebug::Log("异常！将要播放的特效不属于当前场景：{0}, effect_id: {1}", protocol.map_id,
                    protocol.effect_id);
        return;
    }
    std::shared_ptr<ParticleCfg> row;
    if (!ParticleCfgDataPool::Instance().TryGetValue(protocol.effect_id, row) || !row)
    {
        return;
    }
    if (scene.EffectContainer() == nullptr)
    {
        return;
    }
    // A row without a duration plays like one of 0: every instance at once, never removed.
    const float duration = row->Duration.value_or(0.0F);
    const int32_t lifeTime = ClampedMilliseconds(duration);
    int64_t& counter = ClassStatic<EffectCounter>().value;
    for (int32_t c = 0; c < protocol.num; ++c)
    {
        ++counter;
        const std::string key = "Particle_" + std::to_string(counter);
        // With a duration of 1500 and num 3 the delays are 0, 1500 and 3000: the first instance
        // plays inside this call, the others wait for their timers.
        const int32_t delay = ClampedMilliseconds(static_cast<float>(c) * duration);
        // Stored before the play starts, because OnDelayPlaySceneEffect looks the entry up and
        // returns if it is absent.
        m_EffectInfos[key] =
            Pair4<int32_t, int32_t, int32_t, int32_t>(row->ResKey, lifeTime, protocol.x, protocol.y);
        if (delay < 1)
        {
            OnDelayPlaySceneEffect(key);
        }
        else if (FrameTimerModule* timer = Modules::FrameTimer();
                 timer != nullptr &&
                 timer->AddTimer(key, Guarded(m_Self, &ParticleModule::OnDelayPlaySceneEffect), delay,
                                 TimerEventType::Once))
        {
            m_PendingPlays.insert(key);
        }
        else
        {
            // Nothing will ever play it.
            m_EffectInfos.erase(key);
        }
    }
}

void ParticleModule::OnDelayPlaySceneEffect(const std::string& key)
{
    m_PendingPlays.erase(key);
    const auto found = m_EffectInfos.find(key);
    if (found == m_EffectInfos.end())
    {
        return;
    }
    const Pair4<int32_t, int32_t, int32_t, int32_t> info = found->second;
    // Played or skipped, the entry is spent: keys never repeat, so keeping it would only grow the map.
    m_EffectInfos.erase(found);
    ParticleSceneServices& scene = ParticleSceneServices::Current();
    Platform::Engine::SceneObject* container = scene.EffectContainer();
    // Tested again because a delayed play runs after the notice was handled, when the scene may
    // have no container; the effect is then skipped.
    if (container == nullptr)
    {
        return;
    }
    const std::string resKey = std::to_string(info.Value1);
    // Resource key 501 and event key Particle_7 give SceneEffect_501_Particle_7. The effect
    // carries this key too and the removal timer hands it back, so m_Effects must use the same
    // string.
    const std::string effectKey = "SceneEffect_" + resKey + "_" + key;
    std::shared_ptr<ParticleCGameObject> effect =
        ParticleCGameObject::CreateParticle(effectKey, resKey, nullptr);
    effect->DontDestroyOnLoad();
    effect->SetMember(CGameObject::eMember::localEulerAngles,
                      SValue::Ctor(Platform::Engine::Vector3::zero()));
    effect->Parent(CGameObject::Create(container->Name(), container, false, false, false));
    // Value4 is a logic row, so it is converted to the scene's row before the grid lookup; the log
    // below keeps the unconverted one.
    effect->LocalPosition(scene.ConvertFromGridToPos3(info.Value3, scene.ChangeLogicPosZ(info.Value4, 0)));
    effect->SetMemberEnum(CGameObject::eMember::layer, 20);
    effect->DelayRemoveEffect(info.Value2, Guarded(m_Self, &ParticleModule::OnDelayRemoveSceneEffect));
    m_Effects[effectKey] = effect;
    CDebug::Log("ParticleModule: map effect {0} played at ({1}, {2}) on map {3}", resKey, info.Value3,
                info.Value4, scene.MapID());
}

void ParticleModule::OnDelayRemoveSceneEffect(const std::string& key)
{
    const auto found = m_Effects.find(key);
    if (found == m_Effects.end() || !found->second || found->second->IsDestroy())
    {
        return;
    }
    // Destroy comes before erase, which invalidates found; dropping the reference alone would
    // leave the effect alive for any other holder.
    found->second->Destroy();
    m_Effects.erase(found);
    CDebug::Test("特效 {0} 被移除了", key);
}

} // namespace CorvaFramework
