#pragma once
// What the label, rich-text and link-text elements need of the element framework beyond the property
// bag: resource loads answered later (atlas pictures and fonts), their release, and the pointer events
// the elements take. The GUI services install the element framework's implementation; without one the
// requests are dropped, so an element still lays out its text but gets no font or picture. Main thread
// only.

#include "framework/gui/UIEventType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Engine
{
class BundleAsset;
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
    // The loaded instance the element holds; null for a resource that did not come from a load.
    std::shared_ptr<Platform::Engine::BundleAsset> asset;
};

// What an element receives for a loaded instance: a font instance carries the font of its name, a
// sprite or texture instance the picture its PNG payload holds (or, since the headless engine keeps
// no atlas pixels, a blank page of the atlas table's size for the key).
TextElementResource TextElementResourceOf(const std::string& key,
                                          const std::shared_ptr<Platform::Engine::BundleAsset>& instance);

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

// A clicked link's name goes into the element's user data under the key the framework configuration's
// row "UrlTextParam" names; without that row nothing is stored.
void StoreLinkName(UIElement& element, const std::string& name);

// Installs the element framework's implementation: loads and releases through the element's own
// resource book (UIElement::LoadResoure and UnLoadResource), events through its trigger components.
void InstallTextElementServices();

} // namespace CorvaFramework
