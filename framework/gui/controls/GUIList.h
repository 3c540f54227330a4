#pragma once
// A non-scrolling row or column: a horizontal or vertical layout group on the main object places the
// children one after another at their own sizes; outside a scroll area the list grows to fit them.

#include "framework/gui/UIElement.h"
#include "platform/engine/LayoutGroup.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUIList : public UIElement
{
public:
    // `Max` has no effect.
    static std::shared_ptr<GUIList> CreateList(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                               int32_t Max, bool ishorizontal, const ElementPtr& parent,
                                               bool autoDepth);

    Vector2 ChildSpacing() const;
    void ChildSpacing(Vector2 value);

    virtual int32_t GetPreferredWidth();
    virtual int32_t GetPreferredHeight();

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;

protected:
    void OnChangedMember(int32_t key, const SValue& value) override;

private:
    Platform::Engine::HorizontalOrVerticalLayoutGroup* LayoutGroup() const;
};

} // namespace CorvaFramework
