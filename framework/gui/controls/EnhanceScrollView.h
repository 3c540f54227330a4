#pragma once
// The carousel's layout behaviour on the view's main object: the items sit along a position curve, each
// offset sideways and scaled by curves of where it is; a drag slides them along the curve, letting go
// snaps the nearest item to the centre with a short tween, and a click brings an item there the same way.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace CorvaFramework
{

class EnhanceItem;

class EnhanceScrollView : public Platform::Engine::Behaviour
{
public:
    bool isHorizontal = false;
    Platform::Engine::AnimationCurve scaleCurve{{{0, 1, 4, 0}, {0.25f, 1, 0, 4}, {0.5f, 2, 4, 4}}};
    Platform::Engine::AnimationCurve positionCurve{{{0, -0.5f, 0, 1}, {1, 0.5f, 1, 0}}};
    Platform::Engine::AnimationCurve offsetPositionCurve{{{0, -0.5f, 0, 1}, {1, 0.5f, 1, 0}}};
    // Kept for scripts; the drawing order does not follow it.
    Platform::Engine::AnimationCurve depthCurve{{{0, 0, -2, 2}, {0.5f, 1, 2, -2}, {1, 0, -2, 2}}};
    int32_t startCenterIndex = 0;
    Platform::Engine::Vector2 cellSize{10, 10};
    float FixedPositionValue = 46;
    float lerpDuration = 0.2f;
    bool enableLerpTween = true;
    float factor = 0.001f;
    float curDragOffValue = 0.5f;
    bool includeHideItem = true;
    bool canChangeItem = false;
    float dFactor = 0.2f;
    float originDragOffValue = 0.1f;
    int32_t depthFactor = 5;
    float mCurrentDuration = 0;
    int32_t mCenterIndex = 0;
    float totalSize = 500;

    // The item at `index` of ListEnhanceItems; null outside it.
    EnhanceItem* GetEnhanceItem(int32_t index) const;
    // Places item `index` in the centre at once.
    void SetTargetItemIndex(int32_t index);
    // Tweens the item to the centre, unless a tween runs or it is the centre already.
    void SetTargetItemIndex(EnhanceItem* item);
    void CacheEnhanceItem(EnhanceItem* item);
    void OnDragEnhanceViewMove(Platform::Engine::Vector2 delta);
    void OnDragEnhanceViewEnd();
    // The cached items still alive, in cache order; without includeHideItem only those active themselves.
    std::vector<EnhanceItem*> ListEnhanceItems() const;
    EnhanceItem* CurCenterItem() const { return curCenterItem.Get(); }
    EnhanceItem* PreCenterItem() const { return preCenterItem.Get(); }

    void UpdateEnhanceScrollView(float fValue);
    void SortEnhanceItem();
    void OnTweenOver();

protected:
    void Awake() override;
    void Update() override;

private:
    bool Counts(const EnhanceItem* item) const;

    std::vector<Platform::Engine::ObjectRef<EnhanceItem>> listEnhanceItems;
    std::vector<Platform::Engine::ObjectRef<EnhanceItem>> listSortedItems;
    Platform::Engine::ObjectRef<EnhanceItem> curCenterItem;
    Platform::Engine::ObjectRef<EnhanceItem> preCenterItem;
};

} // namespace CorvaFramework
