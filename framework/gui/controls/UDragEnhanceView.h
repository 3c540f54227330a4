#pragma once
// Passes the engine's drag events on an object to the carousel view it drives.

#include "platform/engine/Behaviour.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaFramework
{

class EnhanceScrollView;

class UDragEnhanceView : public Platform::Engine::Behaviour,
                         public Platform::Engine::IBeginDragHandler,
                         public Platform::Engine::IDragHandler,
                         public Platform::Engine::IEndDragHandler
{
public:
    void SetScrollView(EnhanceScrollView* view);
    EnhanceScrollView* ScrollView() const { return enhanceScrollView.Get(); }

    void OnBeginDrag(Platform::Engine::PointerEventData& eventData) override;
    void OnDrag(Platform::Engine::PointerEventData& eventData) override;
    void OnEndDrag(Platform::Engine::PointerEventData& eventData) override;

protected:
    // Takes the view on its own object, when there is one.
    void Awake() override;

private:
    Platform::Engine::ObjectRef<EnhanceScrollView> enhanceScrollView;
};

} // namespace CorvaFramework
