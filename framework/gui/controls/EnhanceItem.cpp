#include "framework/gui/controls/EnhanceItem.h"

#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

void EnhanceItem::Awake()
{
    mTrs = &GetSceneObject().GetTransform();
    OnAwake();
}

void EnhanceItem::Start()
{
    OnStart();
}

void EnhanceItem::OnPointerClick(Platform::Engine::PointerEventData&)
{
    OnClickEnhanceItem();
}

void EnhanceItem::OnClickEnhanceItem()
{
    if (onClick)
    {
        onClick(this);
    }
}

void EnhanceItem::SetSelectState(bool isCenter)
{
    if (!SelectState || m_isCenter == isCenter)
    {
        return;
    }
    m_isCenter = isCenter;
    // The callback may destroy this item; nothing of it is touched afterwards.
    auto callback = SelectState;
    callback(isCenter, curveOffSetIndex);
}

} // namespace CorvaFramework
