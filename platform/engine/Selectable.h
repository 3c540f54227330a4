#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/math/Color.h"

#include <memory>

namespace Platform::Engine
{

// The base of the controls a player can use (buttons, toggles, sliders, input fields): an interactable
// flag, and selection by a press. Ray casts hit the object's graphic, not the selectable itself. The
// client derives its controls from it; an override of OnPointerDown calls this one.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler
{
public:
    // How the target graphic shows the control's state.
    enum class Transition : int
    {
        None = 0,
        ColorTint = 1,
        SpriteSwap = 2,
        Animation = 3,
    };
    // The sprites of the states other than normal; null: the target graphic keeps its own.
    struct SpriteState
    {
        std::shared_ptr<Sprite> highlightedSprite;
        std::shared_ptr<Sprite> pressedSprite;
        std::shared_ptr<Sprite> disabledSprite;
    };
    // The tints of a colour-tint transition.
    struct ColorBlock
    {
        Color normalColor = Color::white();
        Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
        Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
        Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;
    };
    // Keyboard and pad navigation between selectables.
    enum class NavigationMode : int
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        Automatic = 3,
        Explicit = 4,
    };

    Transition GetTransition() const noexcept { return m_transition; }
    void SetTransition(Transition transition) noexcept { m_transition = transition; }
    const SpriteState& GetSpriteState() const noexcept { return m_spriteState; }
    void SetSpriteState(SpriteState state) { m_spriteState = std::move(state); }
    const ColorBlock& GetColors() const noexcept { return m_colors; }
    void SetColors(const ColorBlock& colors) noexcept { m_colors = colors; }
    NavigationMode GetNavigationMode() const noexcept { return m_navigation; }
    void SetNavigationMode(NavigationMode mode) noexcept { m_navigation = mode; }
    // The graphic that shows the state; null when none is set or it was destroyed.
    Graphic* TargetGraphic() const noexcept { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) noexcept { m_targetGraphic = ObjectRef<Graphic>(graphic); }

    bool Interactable() const noexcept { return m_interactable; }
    void SetInteractable(bool interactable) noexcept { m_interactable = interactable; }
    // Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    // Makes this object the event system's selected one.
    void Select();

    // A left press on an interactable selectable selects it.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void DumpState(ComponentDump& out) const override;

protected:
    Selectable() = default;
    bool UsesRectTransform() const noexcept override { return true; }

private:
    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    SpriteState m_spriteState;
    ColorBlock m_colors;
    NavigationMode m_navigation = NavigationMode::Automatic;
    ObjectRef<Graphic> m_targetGraphic;
};

} // namespace Platform::Engine
