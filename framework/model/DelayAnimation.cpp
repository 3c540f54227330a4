#include "framework/model/DelayAnimation.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/Random.h"

namespace CorvaFramework
{

void DelayAnimation::Start()
{
    if (ExcuteAnimation.Get() == nullptr)
    {
        ExcuteAnimation = GetComponent<Platform::Engine::Animation>();
    }
    if (ExcuteAnimation.Get() == nullptr)
    {
        // The engine's log line names the object as its context, outside the text; the stand-in's log
        // has no context, so the object is not named.
        Platform::Engine::EngineLog::LogWarning("The gameobject does not have a animation.");
        Destroy(this);
        return;
    }
    Invoke("PlayAnim", [this] { PlayAnim(); }, DelayTime);
}

void DelayAnimation::PlayAnim()
{
    Platform::Engine::Animation* animation = ExcuteAnimation.Get();
    // Without clips there is nothing to play now or later.
    if (animation == nullptr || Animations.empty())
    {
        return;
    }
    const int index = Platform::Engine::Random::Range(0, static_cast<int>(Animations.size()));
    if (const auto& clip = Animations[static_cast<std::size_t>(index)])
    {
        animation->Play(clip->name);
    }
    Invoke("PlayAnim", [this] { PlayAnim(); }, Platform::Engine::Random::Range(LoopMin, LoopMax));
}

} // namespace CorvaFramework
