#pragma once
// A layer canvas: the element that stands for one eCanvasGroup. Windows of that layer hang below its
// scene object and take their depth range from it; it does not list them among its children.

#include <cstdint>
#include <memory>

#include "framework/gui/UIElement.h"

namespace Platform::Engine
{
class CanvasGroup;
}

namespace CorvaFramework
{

class GUIPanel;

class GUIPanelGroup : public UIElement
{
public:
    std::shared_ptr<CGameObject> PanelGroupObject() const { return MainGo(); }
    Platform::Engine::CanvasGroup* Group() const;
    // Takes the window out of the children list, where windows are never put.
    void RemoveWnd(const UIElement& wnd);

protected:
    void OnChangedMember(int32_t key, const SValue& value) override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnLayerChange() override;
    bool ListsAddedChildren() const override { return false; }
};

} // namespace CorvaFramework
