#pragma once
// The client's sound: one listener and four channels (music, effects, fight effects, voice). Sounds are
// named by audio-table rows; their clips load through the resource module, are cached per resource key,
// and clips whose audio data is still loading wait in a list that the frame step walks. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/kernel/Module.h"
#include "framework/resource/BundleObject.h"
#include "framework/resource/RefObject.h"
#include "platform/engine/AudioSource.h"

namespace CorvaFramework
{

enum class AudioType : int32_t
{
    BGM = 0,
    FIGHT_BGM = 1,
    EFFECT = 2,
    SPEAK = 3,
};

enum class AudioCacheType : int32_t
{
    Auto = 0,
    Manual = 1,
    None = 2,
};

using AudioClipRef = std::shared_ptr<Platform::Engine::AudioClip>;
using OnAudioResourceLoad = std::function<void(int32_t key, const AudioClipRef& result)>;

class AudioCache
{
public:
    static constexpr float clearTime = 300;
    static constexpr int PoolCapacity = 20;

    AudioClipRef clip;
    float useTime = 0;
    AudioCacheType type = AudioCacheType::None;
    int32_t name = 0;

    static std::shared_ptr<AudioCache> Create(AudioClipRef clip, int32_t name, float time, AudioCacheType type);
    static void Clear(std::shared_ptr<AudioCache> entry);
    void Use(float time) noexcept { useTime = time; }
    bool CanClearCache(float time) const noexcept { return type == AudioCacheType::Auto && useTime + clearTime < time; }

    // The pool contract.
    void Initialization() {}
    void Reset();
};

class AudioModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::AudioModule};
    ModuleType Type() const override { return ModuleType::AudioModule; }

    void PlayBgm(const std::string& id);
    void PlayFightBgm(const std::string& id);
    void PlayEffect(const std::string& id);
    void PlayFightEffect(const std::string& id);
    void PlaySound(AudioClipRef data);
    void StopBgm();
    void StopSound();
    void SetVolume(AudioType type, float volume);
    float BgmVolume() const { return VolumeOf(AudioType::BGM); }
    float FightBgmVolume() const { return VolumeOf(AudioType::FIGHT_BGM); }
    float EffectVolume() const { return VolumeOf(AudioType::EFFECT); }
    float SpeakVolume() const { return VolumeOf(AudioType::SPEAK); }

    void PerLoad(const std::string& audioCfgid, AudioCacheType type);
    void ReleasePerLoad(const std::string& audioCfgid);
    void ClearTimeOutCache();

    // A cached key is served from the cache alone; an uncached one through the resource module.
    bool LoadResource(int32_t assetKey, OnAudioResourceLoad call);
    void UnLoadResource(const AudioClipRef& obj);
    std::shared_ptr<AudioCache> FindPreLoad(const AudioClipRef& clip) const;

    Platform::Engine::AudioSource* bgm() const { return m_bgm.Get(); }
    Platform::Engine::AudioSource* effect() const { return m_effect.Get(); }
    Platform::Engine::AudioSource* sound() const { return m_sound.Get(); }
    Platform::Engine::AudioSource* FightEffect() const { return m_FightEffect.Get(); }
    float bgmBaseVolume = 0;
    float effectBaseVolume = 0;
    AudioType BgmType() const noexcept { return bgmType; }

    // For inspection.
    std::size_t WaitCount() const noexcept { return waitPlayAudio.size(); }
    std::shared_ptr<AudioCache> CacheOf(int32_t key) const;

protected:
    bool OnInitialization() override;
    void OnReset() override;
    void OnRelease() override {}
    void OnUpdate() override;

private:
    using Waiting = std::tuple<int32_t, AudioClipRef, OnAudioResourceLoad>;

    float VolumeOf(AudioType type) const;
    void PlayMusic(const std::string& id, AudioType type);
    void PlayEffectOn(const std::string& id, Platform::Engine::AudioSource* channel);
    void PlayOn(Platform::Engine::AudioSource* channel, int32_t key, float volume);
    // Called at once when the clip's audio data loads, queued otherwise.
    void Serve(int32_t key, const AudioClipRef& clip, const OnAudioResourceLoad& call);
    static float GameTime();

    std::map<int32_t, std::shared_ptr<AudioCache>> preloadAudio;
    std::vector<int32_t> removePreloadAudioId;
    std::map<AudioType, float> volume;
    std::vector<Waiting> waitPlayAudio;
    Platform::Engine::ObjectRef<Platform::Engine::AudioSource> m_bgm;
    Platform::Engine::ObjectRef<Platform::Engine::AudioSource> m_effect;
    Platform::Engine::ObjectRef<Platform::Engine::AudioSource> m_sound;
    Platform::Engine::ObjectRef<Platform::Engine::AudioSource> m_FightEffect;
    AudioType bgmType = AudioType::EFFECT;
    // The resource instance each loaded clip was made from, by the clip's instance id.
    std::map<int, EngineAsset> m_ClipSources;
};

} // namespace CorvaFramework
