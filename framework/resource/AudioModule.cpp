/*
 * Plays the client's sounds on four channels that OnInitialization builds, so it must run before
 * any play. A play looks up the audio-table row, sets the channel volume and hands the resource
 * key to PlayOn, which uses a cached clip or goes through LoadResource. Loaded clips pass through
 * Serve, which calls back at once or queues them in waitPlayAudio for OnUpdate. Cached clips stay
 * until ReleasePerLoad or ClearTimeOutCache, while an uncached clip is unloaded when another
 * replaces it on its channel.
 */
#include "framework/resource/AudioModule.h"

#include <algorithm>

#include "framework/base/NoneBehaviour.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tables/settings_framework.h"

using Platform::Engine::AudioSource;

namespace CorvaFramework
{

namespace
{
PoolObject<AudioCache>& CachePool()
{
    static PoolObject<AudioCache> pool{AudioCache::PoolCapacity};
    return pool;
}

// A volume set while a sound plays is a quarter of what the next play of it at that setting gives.
constexpr float ChangedVolumeFactor = 0.25F;
} // namespace

AudioModule* Modules::Audio()
{
    return Modules::CallCondition<AudioModule>(ModuleType::AudioModule);
}

// Sets all four fields, so nothing of a pooled entry's earlier use shows through.
std::shared_ptr<AudioCache> AudioCache::Create(AudioClipRef clip, int32_t name, float time, AudioCacheType type)
{
    auto entry = CachePool().Create();
    entry->clip = std::move(clip);
    entry->name = name;
    entry->useTime = time;
    entry->type = type;
    return entry;
}

void AudioCache::Clear(std::shared_ptr<AudioCache> entry)
{
    CachePool().Delete(std::move(entry));
}

// Drops the clip reference, so a pooled entry does not keep a clip object alive; with type None,
// CanClearCache stays false.
void AudioCache::Reset()
{
    clip.reset();
    useTime = 0;
    type = AudioCacheType::None;
    name = 0;
}

float AudioModule::GameTime()
{
    return static_cast<float>(Platform::Engine::Time::GameTime());
}

// Gives each volume setting 1 and builds the channels. Music loops on the module's own scene
// object, beside the listener; the three other channels do not loop and sit on child objects of
// it.
bool AudioModule::OnInitialization()
{
    for (AudioType type : {AudioType::BGM, AudioType::FIGHT_BGM, AudioType::EFFECT, AudioType::SPEAK})
    {
        volume[type] = 1;
    }
    EnableMono();
    Platform::Engine::SceneObject& holder = Behaviour()->GetSceneObject();
    holder.GetOrAddComponent<Platform::Engine::AudioListener>();
    m_bgm = holder.AddComponent<AudioSource>();
    m_bgm->loop = true;
    const auto channel = [&](Platform::Engine::ObjectRef<AudioSource>& source, const char* name) {
        if (source)
        {
            return;
        }
        NoneBehaviour* child = NoneBehaviour::Create(name);
        child->GetSceneObject().SetParent(&holder);
        source = child->GetSceneObject().AddComponent<AudioSource>();
        source->loop = false;
    };
    channel(m_effect, "EffectAudio");
    channel(m_sound, "SoundAudio");
    channel(m_FightEffect, "FightEffectAudio");
    return true;
}

void AudioModule::OnReset()
{
    DisableMono();
}

// A type with no setting yet counts as silent, 0, not as full volume.
float AudioModule::VolumeOf(AudioType type) const
{
    auto found = volume.find(type);
    return found == volume.end() ? 0.0F : found->second;
}

// Null for an unknown key. An entry that is found can still have an empty clip while its load is
// under way, so callers check both.
std::shared_ptr<AudioCache> AudioModule::CacheOf(int32_t key) const
{
    auto found = preloadAudio.find(key);
    return found == preloadAudio.end() ? nullptr : found->second;
}

void AudioModule::PlayBgm(const std::string& id)
{
    PlayMusic(id, AudioType::BGM);
}

void AudioModule::PlayFightBgm(const std::string& id)
{
    PlayMusic(id, AudioType::FIGHT_BGM);
}

// An unknown id leaves the current music and its type as they are. The type and the base volume
// are kept because SetVolume needs them later: a row with base volume 0.8 at setting 0.5 starts at
// 0.4.
void AudioModule::PlayMusic(const std::string& id, AudioType type)
{
    auto row = AudioCFGDataPool::Instance().Get(id);
    if (!row)
    {
        return;
    }
    bgmType = type;
    bgmBaseVolume = row->BaseVolume;
    PlayOn(m_bgm.Get(), row->ResKey, row->BaseVolume * VolumeOf(type));
}

void AudioModule::PlayEffect(const std::string& id)
{
    PlayEffectOn(id, m_effect.Get());
}

void AudioModule::PlayFightEffect(const std::string& id)
{
    PlayEffectOn(id, m_FightEffect.Get());
}

// Both effect channels share effectBaseVolume, so it holds the value of the effect played last on
// either.
void AudioModule::PlayEffectOn(const std::string& id, AudioSource* channel)
{
    auto row = AudioCFGDataPool::Instance().Get(id);
    if (!row)
    {
        return;
    }
    effectBaseVolume = row->BaseVolume;
    // A known key only has its idle time restarted. A new one gets an Auto entry, which
    // ClearTimeOutCache may drop later; that entry has no clip until its load is answered, so
    // PlayOn below may request the resource too.
    if (auto entry = CacheOf(row->ResKey))
    {
        entry->Use(GameTime());
    }
    else
    {
        PerLoad(id, AudioCacheType::Auto);
    }
    PlayOn(channel, row->ResKey, row->BaseVolume * VolumeOf(AudioType::EFFECT));
}

void AudioModule::PlayOn(AudioSource* channel, int32_t key, float channelVolume)
{
    if (channel == nullptr)
    {
        return;
    }
    channel->volume = channelVolume;
    // The load may answer much later, so the callback holds an ObjectRef and asks again for the
    // channel instead of keeping the raw pointer.
    Platform::Engine::ObjectRef<AudioSource> target(channel);
    const OnAudioResourceLoad play = [this, target](int32_t, const AudioClipRef& clip) {
        AudioSource* source = target.Get();
        if (source == nullptr || !clip)
        {
            return;
        }
        // The clip being replaced is unloaded unless a cache entry still holds it, since unloading
        // destroys the clip and the cache would then hand out a dead one. This comes before
        // SetClip, while the channel still names the old clip.
        const AudioClipRef& previous = source->Clip();
        if (previous && previous != clip && !FindPreLoad(previous))
        {
            UnLoadResource(previous);
        }
        source->SetClip(clip);
        source->Play();
    };
    // PerLoad stores a clip only after Serve has found its audio data loaded, so a cached clip can
    // play without another wait.
    auto entry = CacheOf(key);
    if (entry && entry->clip)
    {
        play(key, entry->clip);
        return;
    }
    LoadResource(key, play);
}

void AudioModule::PlaySound(AudioClipRef data)
{
    AudioSource* channel = m_sound.Get();
    if (channel == nullptr)
    {
        return;
    }
    channel->volume = VolumeOf(AudioType::SPEAK);
    // The same clip again is not destroyed: it would be played dead.
    if (const AudioClipRef& held = channel->Clip(); held && held != data)
    {
        held->Destroy();
    }
    channel->SetClip(std::move(data));
    channel->Play();
}

void AudioModule::StopBgm()
{
    if (AudioSource* channel = m_bgm.Get(); channel != nullptr && channel->IsPlaying())
    {
        channel->Stop();
        channel->SetClip(nullptr);
    }
}

void AudioModule::StopSound()
{
    if (AudioSource* channel = m_sound.Get(); channel != nullptr && channel->IsPlaying())
    {
        channel->Stop();
        channel->SetClip(nullptr);
    }
}

// The value is stored for later plays in every case. Playing channels change only for EFFECT or
// for the type of the current music; SPEAK waits for the next PlaySound. With base volume 0.8 and
// value 0.5 the channel goes to 0.1 now, and the next play sets 0.4.
void AudioModule::SetVolume(AudioType type, float value)
{
    volume[type] = value;
    if (type == AudioType::EFFECT)
    {
        for (AudioSource* channel : {m_effect.Get(), m_FightEffect.Get()})
        {
            if (channel != nullptr)
            {
                channel->volume = effectBaseVolume * value * ChangedVolumeFactor;
            }
        }
    }
    else if (type == bgmType)
    {
        if (AudioSource* channel = m_bgm.Get())
        {
            channel->volume = bgmBaseVolume * value * ChangedVolumeFactor;
        }
    }
}

void AudioModule::PerLoad(const std::string& audioCfgid, AudioCacheType type)
{
    auto row = AudioCFGDataPool::Instance().Get(audioCfgid);
    if (!row)
    {
        return;
    }
    const int32_t key = row->ResKey;
    // The entry must exist before the load starts, because the callback looks it up and gives up
    // without it. An existing entry keeps its type, whatever type is passed here.
    if (!CacheOf(key))
    {
        preloadAudio[key] = AudioCache::Create(nullptr, key, GameTime(), type);
    }
    LoadResource(key, [this](int32_t loaded, const AudioClipRef& clip) {
        auto entry = CacheOf(loaded);
        if (!entry)
        {
            CDebug::LogWarning("audio cache not been create");
            return;
        }
        if (entry->clip && entry->clip != clip)
        {
            // A second preload of the key arrived; the entry keeps its first clip.
            UnLoadResource(clip);
            return;
        }
        entry->clip = clip;
    });
}

void AudioModule::ReleasePerLoad(const std::string& audioCfgid)
{
    auto row = AudioCFGDataPool::Instance().Get(audioCfgid);
    if (!row)
    {
        return;
    }
    auto found = preloadAudio.find(row->ResKey);
    if (found == preloadAudio.end())
    {
        return;
    }
    // This copy keeps the entry alive after the erase, so its clip can still be unloaded. An entry
    // whose clip never arrived is fine, as UnLoadResource ignores null.
    auto entry = found->second;
    preloadAudio.erase(found);
    UnLoadResource(entry->clip);
    AudioCache::Clear(std::move(entry));
}

// Collects the keys first and erases afterwards, because erasing inside the loop would invalidate
// its iterator. Only Auto entries idle for more than 300 seconds go: one used at 100 stays at 400
// and is dropped at 401.
void AudioModule::ClearTimeOutCache()
{
    const float now = GameTime();
    removePreloadAudioId.clear();
    for (const auto& [key, entry] : preloadAudio)
    {
        if (entry->CanClearCache(now))
        {
            removePreloadAudioId.push_back(key);
        }
    }
    for (int32_t key : removePreloadAudioId)
    {
        auto entry = preloadAudio[key];
        preloadAudio.erase(key);
        UnLoadResource(entry->clip);
        AudioCache::Clear(std::move(entry));
    }
    removePreloadAudioId.clear();
}

void AudioModule::Serve(int32_t key, const AudioClipRef& clip, const OnAudioResourceLoad& call)
{
    if (clip->LoadAudioData())
    {
        call(key, clip);
    }
    else
    {
        // New waiters go to the front and OnUpdate walks from the back, so the longest waiting
        // clip is tried first.
        waitPlayAudio.insert(waitPlayAudio.begin(), Waiting{key, clip, call});
    }
}

// Returns true on every path, so the result does not tell whether a clip will come. If the asset
// is invalid or cannot be instantiated, the callback is not called.
bool AudioModule::LoadResource(int32_t assetKey, OnAudioResourceLoad call)
{
    if (!call)
    {
        return true;
    }
    if (auto entry = CacheOf(assetKey); entry && entry->clip)
    {
        // Served from the cache only: a second delivery from a reload would play the sound twice.
        Serve(assetKey, entry->clip, call);
        return true;
    }
    ResourceModule* resources = Modules::Resource();
    if (resources == nullptr)
    {
        CDebug::LogWarning("audio {0} not loaded: no resource module", assetKey);
        return true;
    }
    resources->Load(
        assetKey,
        [this, call](int32_t key, Asset& asset) {
            if (asset.IsInvalid() || !asset.Object())
            {
                return;
            }
            EngineAsset instance = asset.Instantiate();
            if (!instance)
            {
                return;
            }
            AudioClipRef clip = Platform::Engine::AudioClip::FromAsset(*instance);
            // Recorded before Serve, because the callback may unload this very clip and
            // UnLoadResource finds the instance to give back through this map.
            m_ClipSources[clip->GetInstanceID()] = std::move(instance);
            Serve(key, clip, call);
        },
        CacheType::Manual, {}, false);
    return true;
}

// Gives the resource instance behind the clip back to the resource module, then destroys the clip.
// A clip without a recorded source is just destroyed.
void AudioModule::UnLoadResource(const AudioClipRef& obj)
{
    if (!obj)
    {
        return;
    }
    auto found = m_ClipSources.find(obj->GetInstanceID());
    if (found != m_ClipSources.end())
    {
        EngineAsset instance = std::move(found->second);
        m_ClipSources.erase(found);
        if (ResourceModule* resources = Modules::Resource())
        {
            resources->Destory(instance);
        }
    }
    obj->Destroy();
}

std::shared_ptr<AudioCache> AudioModule::FindPreLoad(const AudioClipRef& clip) const
{
    // Without this check a null clip would match an entry that is still loading.
    if (!clip)
    {
        return nullptr;
    }
    for (const auto& [key, entry] : preloadAudio)
    {
        if (entry->clip == clip)
        {
            return entry;
        }
    }
    return nullptr;
}

void AudioModule::OnUpdate()
{
    for (std::size_t i = waitPlayAudio.size(); i-- > 0;)
    {
        // A callback can change the list during the walk, so the index is checked again each time.
        if (i >= waitPlayAudio.size())
        {
            continue;
        }
        // Copied out, because the erase below destroys the list's own tuple. Erasing before the
        // call keeps the clip from being delivered twice, even if the callback changes the list.
        auto [key, clip, call] = waitPlayAudio[i];
        if (clip->LoadAudioData())
        {
            waitPlayAudio.erase(waitPlayAudio.begin() + static_cast<std::ptrdiff_t>(i));
            call(key, clip);
        }
    }
}

} // namespace CorvaFramework
