#pragma once
// What the element's source files share: the class-wide state and small helpers. Private to
// framework/gui.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/gui/UIElement.h"
#include "framework/gui/eUIMember.h"

namespace CorvaFramework
{

struct UIElement::State
{
    ElementTable elements;
    // Released with no parent element, waiting for DestroyReleasedWithoutParent.
    std::vector<UIElement::ElementPtr> releasedWithoutParent;
    std::vector<uint64_t> removeWhenClick;
    std::function<uint64_t()> guidSource;
    std::function<Platform::Engine::Camera*()> uiCamera;
};

} // namespace CorvaFramework

namespace CorvaFramework::UIElementParts
{

constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// The shared object a member value holds as T; none for another value or type.
template <class T> std::shared_ptr<T> SharedIn(const SValue& value)
{
    if (value.type != SValue::Type::Object || !value.obj)
    {
        return nullptr;
    }
    try
    {
        return value.obj->Get<std::shared_ptr<T>>();
    }
    catch (const Platform::Runtime::BoxedCastError&)
    {
        return nullptr;
    }
}

} // namespace CorvaFramework::UIElementParts
