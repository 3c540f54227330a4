#pragma once
// What the label, rich-text and link-text elements need of the element framework beyond the property
// bag: resource loads answered later (atlas pictures and fonts), their release, and the pointer events
// the elements take. The element framework installs its implementation; without one the requests are
// dropped, so an element still lays out its text but gets no font or picture. Main thread only.

#include "framework/gui/UIEventType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Engine
{
class Font;
class Sprite;
} // namespace Platform::Engine

namespace CorvaFramework
{

class UIElement;

// A resource as it arrives for an element: the atlas picture or the font it holds (none when the loaded
// object is of another kind), and the handle its release needs.
struct TextElementResource
{
    std::shared_ptr<Platform::Engine::Sprite> sprite;
    std::shared_ptr<Platform::Engine::Font> font;
    int32_t instanceId = 0;
};

class ITextElementServices
{
public:
    virtual ~ITextElementServices() = default;
    // Loads the resource of the key (decimal text) for the element; the answer reaches the element's
    // OnResoure(name, resource).
    virtual void LoadResoure(UIElement& element, const std::string& name) = 0;
    virtual void UnLoadResource(UIElement& element, const TextElementResource& resource) = 0;
    virtual void RegisterEvent(UIElement& element, UCE evt) = 0;
    virtual void UnRegisterEvent(UIElement& element, UCE evt) = 0;
};

// The installed services, or null; class-wide, reset between tests.
ITextElementServices* TextElementServices();
void SetTextElementServices(ITextElementServices* services);

} // namespace CorvaFramework
