#pragma once
// The contracts of the cells of the recycling lists: a grid cell knows the item it shows (-1 while it
// waits in the pool); a line cell also has a layout element whose preferred size the line gives it.

#include <cstdint>

namespace Platform::Engine
{
class LayoutElement;
}

namespace CorvaFramework
{

class GUILoopScrollRectChild
{
public:
    virtual int32_t Index() const = 0;
    virtual void Index(int32_t value) = 0;

protected:
    ~GUILoopScrollRectChild() = default;
};

class GUILoopListChild : public GUILoopScrollRectChild
{
public:
    virtual Platform::Engine::LayoutElement* mLayoutElement() const = 0;
    virtual int32_t PreferredWidth() const = 0;
    virtual void PreferredWidth(int32_t value) = 0;
    virtual int32_t PreferredHeight() const = 0;
    virtual void PreferredHeight(int32_t value) = 0;

protected:
    ~GUILoopListChild() = default;
};

} // namespace CorvaFramework
