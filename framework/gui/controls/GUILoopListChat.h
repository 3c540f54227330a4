#pragma once
// A picture made to be a cell of a loop list whose lines differ in size, as a chat view's do: the window
// script gives each cell its preferred size when it fills it, and the list's line layout sizes the cell
// from it. The cell also keeps the item index the list gives it.

#include "framework/gui/controls/GUILoopScrollRectChild.h"
#include "framework/gui/controls/GUISprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaFramework
{

class GUILoopListChat : public GUISprite, public GUILoopListChild
{
public:
    // Width and height both 0 take the sprite's size from the sprite table.
    static std::shared_ptr<GUILoopListChat> CreateLoopListChat(const std::string& key,
                                                               const std::string& sprite, int32_t x,
                                                               int32_t y, const ElementPtr& parent, int32_t w,
                                                               int32_t h, bool autoSize, bool autoDepth);

    // Null without a main scene object.
    Platform::Engine::LayoutElement* mLayoutElement() const override;
    // Truncated toward zero; 0 without a layout element, where a write does nothing.
    int32_t PreferredWidth() const override;
    void PreferredWidth(int32_t value) override;
    int32_t PreferredHeight() const override;
    void PreferredHeight(int32_t value) override;
    int32_t Index() const override { return m_Index; }
    void Index(int32_t value) override { m_Index = value; }

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    // Selection reaches the script only while the cell is interactable; every click does.
    void CollectEventMethods() override;

private:
    int32_t m_Index = 0;
};

} // namespace CorvaFramework
