// An element's tweens and the frame routines it keeps.

#include "framework/base/CoroutineUtility.h"
#include "framework/gui/UIElement.h"
#include "framework/gui/UITweens.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/SceneObject.h"
#include "tables/presentation.h"

#include <exception>

namespace CorvaFramework
{

namespace
{

using Platform::Engine::SceneObject;

SceneObject* MainObject(const UIElement& element)
{
    const auto wrapper = element.MainGo();
    return wrapper ? wrapper->Go() : nullptr;
}

Platform::Engine::TweenStyle StyleOf(UITweenerStyle style)
{
    switch (style)
    {
    case UITweenerStyle::Loop:
        return Platform::Engine::TweenStyle::Loop;
    case UITweenerStyle::PingPong:
        return Platform::Engine::TweenStyle::PingPong;
    case UITweenerStyle::Once:
    default:
        return Platform::Engine::TweenStyle::Once;
    }
}

// The tween an item of a settings row starts; none for a type outside the six kinds.
GUITween* StartItem(UIElement& element, const TweenData& item)
{
    const float duration = item.Duration;
    switch (item.Type)
    {
    case GUITweenType::DOScale:
        return element.DOScale(item.From, item.To, duration);
    case GUITweenType::DOLocalMove:
        return element.DOLocalMove(item.From, item.To, duration);
    case GUITweenType::DOLocalMoveX:
        return element.DOLocalMove(std::nullopt, {item.To.x, 0, 0}, duration);
    case GUITweenType::DOLocalMoveY:
        return element.DOLocalMove(std::nullopt, {0, item.To.y, 0}, duration);
    case GUITweenType::DOLocalRotate:
        return element.DOLocalRotate(item.From, item.To, duration);
    case GUITweenType::DOGroupAlpha:
        return element.DOGroupAlpha(item.From ? std::optional<float>(item.From->x) : std::nullopt, item.To.x,
                                    duration);
    default:
        return nullptr;
    }
}

// The routine holds the element weakly, so a routine left on the host never keeps it alive.
Platform::Routine PlayTweenRoutine(std::weak_ptr<UIElement> weak, std::string key, std::string tweenText)
{
    std::shared_ptr<GUITweenInfo> setting;
    {
        const auto element = weak.lock();
        if (!element || element->IsDestroy())
        {
            co_return;
        }
        if (!tweenText.empty())
        {
            auto item = std::make_shared<TweenData>();
            try
            {
                item->FromString(tweenText);
            }
            catch (const std::exception& error)
            {
                CDebug::LogError(error.what());
                throw;
            }
            setting = std::make_shared<GUITweenInfo>();
            setting->Key = tweenText;
            setting->Tween.push_back(std::move(item));
        }
        if (!setting)
        {
            setting = GUITweenInfoDataPool::Instance().Get(key);
        }
        if (!setting || setting->Tween.empty() || element->IsDestroy())
        {
            co_return;
        }
    }
    co_await Platform::NextFrame{};
    const auto element = weak.lock();
    if (!element || element->IsDestroy())
    {
        co_return;
    }
    for (const auto& item : setting->Tween)
    {
        GUITween* tween = item ? StartItem(*element, *item) : nullptr;
        if (tween == nullptr)
        {
            continue;
        }
        tween->style = StyleOf(item->LoopType);
        if (item->Keyframe)
        {
            tween->animationCurve = *item->Keyframe;
        }
        const bool endedAtOnce = !tween->Enabled();
        tween->AddOnFinished(
            [weak, key]
            {
                if (const auto target = weak.lock())
                {
                    target->TweenEndFuc(key);
                }
            });
        // A tween that ended inside Begin finished before its callback existed; its end is still reported.
        if (endedAtOnce)
        {
            element->TweenEndFuc(key);
        }
    }
}

} // namespace

void UIElement::PlayTween(const std::string& key, const std::string& tweenText)
{
    StartCoroutine(PlayTweenRoutine(weak_from_this(), key, tweenText));
}

void UIElement::StopTween(const std::string& key)
{
    const auto setting = GUITweenInfoDataPool::Instance().Get(key);
    SceneObject* object = MainObject(*this);
    if (!setting || object == nullptr)
    {
        return;
    }
    for (const auto& item : setting->Tween)
    {
        GUITween* tween = nullptr;
        switch (item ? item->Type : GUITweenType::None)
        {
        case GUITweenType::DOScale:
            tween = object->GetComponent<GUIScaleTween>();
            break;
        case GUITweenType::DOLocalMove:
        case GUITweenType::DOLocalMoveX:
        case GUITweenType::DOLocalMoveY:
            tween = object->GetComponent<GUIPostionTween>();
            break;
        case GUITweenType::DOLocalRotate:
            tween = object->GetComponent<GUIRotationTween>();
            break;
        case GUITweenType::DOGroupAlpha:
            tween = object->GetComponent<GUIGroupAlphaTween>();
            break;
        default:
            break;
        }
        if (tween != nullptr)
        {
            tween->SetEnabled(false);
        }
    }
}

GUIScaleTween* UIElement::DOScale(std::optional<Vector3> from, Vector3 to, float duration)
{
    SceneObject* object = MainObject(*this);
    return object != nullptr ? GUIScaleTween::Begin(this, *object, duration, from, to, 0.0f) : nullptr;
}

GUIPostionTween* UIElement::DOLocalMove(std::optional<Vector3> from, Vector3 to, float duration)
{
    SceneObject* object = MainObject(*this);
    return object != nullptr ? GUIPostionTween::Begin(this, *object, duration, from, to, 0.0f) : nullptr;
}

GUIRotationTween* UIElement::DOLocalRotate(std::optional<Vector3> from, Vector3 to, float duration)
{
    SceneObject* object = MainObject(*this);
    return object != nullptr ? GUIRotationTween::Begin(this, *object, duration, from, to, 0.0f) : nullptr;
}

GUIGroupAlphaTween* UIElement::DOGroupAlpha(std::optional<float> from, float to, float duration)
{
    SceneObject* object = MainObject(*this);
    if (object == nullptr)
    {
        return nullptr;
    }
    object->GetOrAddComponent<Platform::Engine::CanvasGroup>();
    return GUIGroupAlphaTween::Begin(this, *object, duration, from, to, 0.0f);
}

// --- frame routines ---

Platform::RoutineHandle UIElement::StartCoroutine(Platform::Routine routine)
{
    // Slots of routines that ended by themselves are reused too: kept until StopCoroutine, which nothing
    // calls for a finished tween routine, the list would grow by one slot per PlayTween for the life of
    // a window. A slot still holding an empty handle is one whose routine is being started (its first
    // step may start another one), so it is not reused.
    std::size_t index = 0;
    while (index < cur_CoroutineList.size())
    {
        const CoroutineSlot& slot = cur_CoroutineList[index];
        if (!slot || (slot->second != Platform::RoutineHandle{} && !slot->second.IsRunning()))
        {
            break;
        }
        ++index;
    }
    if (index == cur_CoroutineList.size())
    {
        cur_CoroutineList.emplace_back();
    }
    cur_CoroutineList[index] = std::make_pair(false, Platform::RoutineHandle{});
    Platform::RoutineHandle handle;
    if (CoroutineUtility* host = CoroutineUtility::Instance())
    {
        handle = host->StartRoutine(std::move(routine));
    }
    // The first step may have destroyed the element and emptied the list.
    if (index < cur_CoroutineList.size() && cur_CoroutineList[index])
    {
        if (handle == Platform::RoutineHandle{})
        {
            cur_CoroutineList[index].reset();
        }
        else
        {
            cur_CoroutineList[index]->second = handle;
        }
    }
    return handle;
}

void UIElement::StopCoroutine(const Platform::RoutineHandle& handle)
{
    for (std::size_t index = cur_CoroutineList.size(); index-- > 0;)
    {
        CoroutineSlot& slot = cur_CoroutineList[index];
        if (slot && slot->second == handle)
        {
            if (handle.IsRunning())
            {
                if (CoroutineUtility* host = CoroutineUtility::Instance())
                {
                    host->StopRoutine(handle);
                }
            }
            slot.reset();
            return;
        }
    }
}

} // namespace CorvaFramework
