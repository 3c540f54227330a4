#pragma once
// A group gathers elements under one canvas group (a shared alpha and input switch) and can be dragged
// by the pointer; at the end of a drag its element position follows where it was dropped.

#include "framework/gui/UIElement.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventHandlers.h"

#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIGroup : public UIElement
{
public:
    GUIGroup() = default;

    static std::shared_ptr<GUIGroup> CreateGroup(const std::string& key, int32_t x, int32_t y,
                                                 const ElementPtr& parent, int32_t width, int32_t height,
                                                 bool autoDepth);

    // While set, hiding or showing the group leaves its children's scene objects alone.
    bool IgnoreChild_OnVisible() const;
    void IgnoreChild_OnVisible(bool value);
    // The canvas group of the scene object; null without one.
    Platform::Engine::CanvasGroup* Group() const;
    Vector2 DragOffset() const { return m_DragOffset; }

    // Adds (once) and enables the begin-drag, drag and end-drag triggers; stopping only disables them.
    void StartGroupDrag();
    void StopGroupDrag();

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnLayerChange() override;
    void OnVisible(bool value) override;

    // The drag handlers the triggers call (pointer event data).
    void OnGroupBeginDrag(UCE evt, const Boxed& key, const Platform::Engine::BaseEventData* data);
    void OnGroupDrag(UCE evt, const Boxed& key, const Platform::Engine::BaseEventData* data);
    void OnGroupEndDrag(UCE evt, const Boxed& key, const Platform::Engine::BaseEventData* data);

private:
    // The pointer's position in the parent object's rectangle, through the camera of the press (the UI
    // camera when the press named none); none without a camera or a parent rectangle.
    std::optional<Vector2> ParentLocalPoint(const Platform::Engine::PointerEventData& pointer) const;

    Vector2 m_DragOffset;
};

} // namespace CorvaFramework
