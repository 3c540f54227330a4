#pragma once
// The base of the elements that wrap an engine selectable (buttons, input fields, sliders, toggles):
// the sprite names of the visual states and the transition kind live in the property bag. The highlight
// is pinned (no sprite, white tint), so no control of the family shows a distinct highlighted state.
// Each control applies the members to its own component in its change handler, with the helpers below.

#include "framework/gui/UIElement.h"
#include "platform/engine/Image.h"
#include "platform/engine/Selectable.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace CorvaFramework
{

class GUISelectable : public UIElement
{
public:
    using SpriteState = Platform::Engine::Selectable::SpriteState;
    using eTransition = Platform::Engine::Selectable::Transition;

    GUISelectable() = default;

    // None while unset.
    virtual std::optional<std::string> NormalSprite() const;
    virtual std::optional<std::string> HighlightSprite() const;
    virtual std::optional<std::string> PressSprite() const;
    virtual std::optional<std::string> DisableSprite() const;
    // None (0) while unset.
    virtual eTransition Transition() const;
    bool Interactable() const;

    // The state with its highlighted, pressed and disabled sprites removed; all four sprite names become
    // empty (the normal sprite's writer gives the old sprite back).
    SpriteState CleanTransition(SpriteState state);

protected:
    virtual void NormalSprite(const std::optional<std::string>& value);
    virtual void HighlightSprite(const std::string& value);
    virtual void PressSprite(const std::string& value);
    virtual void DisableSprite(const std::string& value);
    virtual void Transition(eTransition value);
    void Interactable(bool value);
    // The engine selectable on the main scene object; null without one.
    virtual Platform::Engine::Selectable* Selectable() const;

    // The family's filter: the highlight colour becomes white, the highlight sprite empty.
    bool OnSetMember(int32_t key, SValue& value) override;

    // A control's handler of a control event: true lets the event go on to the scripts.
    template <class Control>
    using ControlHandler = bool (Control::*)(const Boxed& key, const Platform::Engine::BaseEventData* data);
    // The control's event table: each handler name calls its member function on this control.
    template <class Control>
    void DeclareEventTable(std::initializer_list<std::pair<std::string_view, ControlHandler<Control>>> table)
    {
        Control* control = static_cast<Control*>(this);
        for (const auto& entry : table)
        {
            const ControlHandler<Control> handler = entry.second;
            DeclareEventMethod(
                entry.first, [control, handler](const Boxed& key, const Platform::Engine::BaseEventData* data)
                { return (control->*handler)(key, data); });
        }
    }
    // Handlers that answer Interactable(): an event of a disabled control reaches no script.
    void DeclareInteractableEvents(std::initializer_list<std::string_view> names);

    // A new component's set-up that every control of the family makes: its target graphic, no state
    // sprites and the navigation mode.
    static void SetUpComponent(Platform::Engine::Selectable& component, Platform::Engine::Graphic* target,
                               Platform::Engine::Selectable::NavigationMode navigation);
    // The change handlers' common part: a state sprite (highlight, press, disable) starts its load, and a
    // transition kind reaches the component (see ApplyTransition). False for any other key.
    template <class ClearSprites>
    bool ApplySelectableMember(int32_t key, const SValue& value, ClearSprites&& clearSprites)
    {
        switch (static_cast<eUIMember>(key))
        {
        case eUIMember::spriteName1:
        case eUIMember::spriteName2:
        case eUIMember::spriteName3:
            LoadStateSprite(key, value);
            return true;
        case eUIMember::selectableTransition:
            ApplyTransition(value, std::forward<ClearSprites>(clearSprites));
            return true;
        default:
            return false;
        }
    }

    // A stored transition kind reaches the component. Sprite swap derives the state sprite names from
    // the normal sprite's number (n + 1, n + 2, n + 3); a normal sprite that is no unsigned decimal
    // number raises Platform::Runtime::FormatException after the kind is set. Any other kind calls
    // `clearSprites`.
    template <class ClearSprites> void ApplyTransition(const SValue& value, ClearSprites&& clearSprites)
    {
        if (SetComponentTransition(value))
        {
            DeriveSwapSprites();
        }
        else
        {
            clearSprites();
        }
    }
    // Removes the highlighted, pressed and disabled sprites from the component and empties their names.
    void ClearStateSprites();
    // A non-empty state sprite name (highlight, press, disable) starts its load.
    void LoadStateSprite(int32_t key, const SValue& value);
    // For the four sprite-name members (normal, highlight, press, disable): true with the name (empty while
    // unset); false for any other key.
    bool StateSpriteName(int32_t key, std::string& name) const;
    // Each state name equal to `name` puts the sprite into its slot of the component's sprite set; the
    // other slots stay. Answers whether one matched.
    bool PutStateSprite(const std::string& name, const std::shared_ptr<Platform::Engine::Sprite>& sprite);
    // A sprite name `current` that the new value replaces gives its sprite back.
    void ReleaseReplacedSprite(const std::string& current, const SValue& value);
    // A sprite that arrived on `image`, or whose load of `name` failed.
    bool SpriteArrived(const Platform::Engine::Image* image, const std::string& name) const;

private:
    // Sets the kind on the component and answers whether the component now swaps sprites.
    bool SetComponentTransition(const SValue& value);
    void DeriveSwapSprites();
};

} // namespace CorvaFramework
