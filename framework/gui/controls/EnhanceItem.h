#pragma once
// One item of a carousel, on the item's main object: where it sits on the view's curve, its place in
// the on-screen order, and whether it is the centre item. A click asks the view to bring it to the centre.

#include "platform/engine/Behaviour.h"
#include "platform/engine/EventHandlers.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Platform::Engine
{
class Transform;
}

namespace CorvaFramework
{

class EnhanceItem : public Platform::Engine::Behaviour, public Platform::Engine::IPointerClickHandler
{
public:
    // (isCenter, curve offset index), told when the centre state changes.
    std::function<void(bool, int32_t)> SelectState;
    std::function<void(EnhanceItem*)> onClick;

    int32_t CurveOffSetIndex() const { return curveOffSetIndex; }
    void CurveOffSetIndex(int32_t value) { curveOffSetIndex = value; }
    int32_t RealIndex() const { return curRealIndex; }
    void RealIndex(int32_t value) { curRealIndex = value; }
    float CenterOffSet() const { return dCurveCenterOffset; }
    void CenterOffSet(float value) { dCurveCenterOffset = value; }
    // The item's transform, cached when the item is added.
    Platform::Engine::Transform* ItemTransform() const { return mTrs; }

    void OnPointerClick(Platform::Engine::PointerEventData& eventData) override;
    // Tells SelectState only when the state differs from the stored one (an unset state always does).
    virtual void SetSelectState(bool isCenter);
    virtual void OnClickEnhanceItem();
    virtual void OnStart() {}
    virtual void OnAwake() {}
    virtual void SetItemDepth(float depthCurveValue, int32_t depthFactor, float itemCount)
    {
        (void)depthCurveValue;
        (void)depthFactor;
        (void)itemCount;
    }

protected:
    void Awake() override;
    void Start() override;

private:
    int32_t curveOffSetIndex = 0;
    int32_t curRealIndex = 0;
    float dCurveCenterOffset = 0.0f;
    Platform::Engine::Transform* mTrs = nullptr;
    std::optional<bool> m_isCenter;
};

} // namespace CorvaFramework
