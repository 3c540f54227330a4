/*
 * Keeps the sprite names, transition kind and interactable flag of a control in the property bag
 * and gives derived controls the steps that bring them to the engine selectable. A stored
 * transition kind either derives numbered state sprite names or clears them; each state name that
 * is stored can start a load through LoadStateSprite, and PutStateSprite later places the arrived
 * sprite by comparing names. Names are therefore the link between a request and its result. The
 * component is looked up on every use and may be absent.
 */
#include "framework/gui/controls/GUISelectable.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{
// The member hooks receive keys as plain integers, so enum members are converted before they are
// compared.
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}
} // namespace

std::optional<std::string> GUISelectable::NormalSprite() const
{
    return GetMemberString(eUIMember::spriteName);
}
void GUISelectable::NormalSprite(const std::optional<std::string>& value)
{
    SetMember(eUIMember::spriteName, SValue(value));
}
std::optional<std::string> GUISelectable::HighlightSprite() const
{
    return GetMemberString(eUIMember::spriteName1);
}
void GUISelectable::HighlightSprite(const std::string& value)
{
    SetMember(eUIMember::spriteName1, SValue(value));
}
std::optional<std::string> GUISelectable::PressSprite() const
{
    return GetMemberString(eUIMember::spriteName2);
}
void GUISelectable::PressSprite(const std::string& value)
{
    SetMember(eUIMember::spriteName2, SValue(value));
}
std::optional<std::string> GUISelectable::DisableSprite() const
{
    return GetMemberString(eUIMember::spriteName3);
}
void GUISelectable::DisableSprite(const std::string& value)
{
    SetMember(eUIMember::spriteName3, SValue(value));
}
GUISelectable::eTransition GUISelectable::Transition() const
{
    return static_cast<eTransition>(GetMemberEnum(eUIMember::selectableTransition));
}
void GUISelectable::Transition(eTransition value)
{
    SetMemberEnum(eUIMember::selectableTransition, static_cast<int32_t>(value));
}

bool GUISelectable::Interactable() const
{
    return GetMember(eUIMember::interactable).ToBoolean();
}
void GUISelectable::Interactable(bool value)
{
    SetMember(eUIMember::interactable, SValue(value));
}

// Pass the name that was stored before the change: once the new value is in the bag, both names
// are equal and nothing is released. Going from "7" to "8" unloads "7", while setting "7" again
// keeps it.
void GUISelectable::ReleaseReplacedSprite(const std::string& current, const SValue& value)
{
    if (!current.empty() && current != value.ToString())
    {
        UnLoadSprite(current);
    }
}

// A failed load counts as arrived, so whoever waits for the sprite does not wait forever. Without
// an image the answer is false even after a failure.
bool GUISelectable::SpriteArrived(const Platform::Engine::Image* image, const std::string& name) const
{
    return image != nullptr && (image->GetSprite() != nullptr || m_SpriteLoadErrorNames.count(name) > 0);
}

Platform::Engine::Selectable* GUISelectable::Selectable() const
{
    const auto go = MainGo();
    Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::Selectable>() : nullptr;
}

// Works on a copy and does not touch the component, so the caller has to set the returned state on
// it. Unlike ClearStateSprites it also empties the normal sprite's name.
GUISelectable::SpriteState GUISelectable::CleanTransition(SpriteState state)
{
    state.highlightedSprite.reset();
    state.pressedSprite.reset();
    state.disabledSprite.reset();
    NormalSprite(std::string());
    HighlightSprite(std::string());
    PressSprite(std::string());
    DisableSprite(std::string());
    return state;
}

// The value is replaced in place before the base sees it, so whatever a caller passes for these
// two members, the fixed one is handed on.
bool GUISelectable::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::color1))
    {
        value = SValue(Platform::Engine::Color::white());
    }
    else if (key == Id(eUIMember::spriteName1))
    {
        value = SValue(std::string());
    }
    UIElement::OnSetMember(key, value);
    return true;
}

// The kind is read back from the component instead of being taken from the value. Without a
// component the answer is false, which sends ApplyTransition down the path that clears the
// sprites.
bool GUISelectable::SetComponentTransition(const SValue& value)
{
    Platform::Engine::Selectable* component = Selectable();
    if (component == nullptr)
    {
        return false;
    }
    component->SetTransition(static_cast<eTransition>(value.ToInt32()));
    return component->GetTransition() == eTransition::SpriteSwap;
}

void GUISelectable::DeriveSwapSprites()
{
    // Parsed before anything is stored, so a bad name leaves the derived names as they were.
    const uint64_t normal = Platform::Runtime::Parse<uint64_t>(NormalSprite().value_or(""));
    // A normal sprite "100" gives "102" for press and "103" for disable. The "101" written here is
    // turned into an empty name by OnSetMember.
    HighlightSprite(std::to_string(normal + 1));
    PressSprite(std::to_string(normal + 2));
    DisableSprite(std::to_string(normal + 3));
}

// The sprite state is fetched as a copy, so it has to be set again to take effect. The names are
// emptied even when there is no component; the normal sprite stays.
void GUISelectable::ClearStateSprites()
{
    if (Platform::Engine::Selectable* component = Selectable())
    {
        SpriteState state = component->GetSpriteState();
        state.highlightedSprite.reset();
        state.pressedSprite.reset();
        state.disabledSprite.reset();
        component->SetSpriteState(std::move(state));
    }
    HighlightSprite(std::string());
    PressSprite(std::string());
    DisableSprite(std::string());
}

void GUISelectable::LoadStateSprite(int32_t key, const SValue& value)
{
    if (key != Id(eUIMember::spriteName1) && key != Id(eUIMember::spriteName2) &&
        key != Id(eUIMember::spriteName3))
    {
        return;
    }
    const std::string name = value.ToString();
    // Clearing a state stores an empty name, which must not start a load.
    if (!name.empty())
    {
        LoadSprite(name);
    }
}

bool GUISelectable::PutStateSprite(const std::string& name,
                                   const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    Platform::Engine::Selectable* component = Selectable();
    // Cleared states have empty names, so an empty name would match them and is refused first.
    if (component == nullptr || name.empty())
    {
        return false;
    }
    SpriteState state = component->GetSpriteState();
    bool matched = false;
    // The three checks are independent because states may share a name, and one sprite then fills
    // several slots. Names are compared on arrival, so a sprite whose name has been replaced
    // during its load matches nothing and leaves the component unchanged.
    if (HighlightSprite() == name)
    {
        state.highlightedSprite = sprite;
        matched = true;
    }
    if (PressSprite() == name)
    {
        state.pressedSprite = sprite;
        matched = true;
    }
    if (DisableSprite() == name)
    {
        state.disabledSprite = sprite;
        matched = true;
    }
    if (matched)
    {
        component->SetSpriteState(std::move(state));
    }
    return matched;
}

// For a key outside the four sprite members, name keeps its previous content, so check the answer
// before using it.
bool GUISelectable::StateSpriteName(int32_t key, std::string& name) const
{
    std::optional<std::string> stored;
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
        stored = NormalSprite();
        break;
    case eUIMember::spriteName1:
        stored = HighlightSprite();
        break;
    case eUIMember::spriteName2:
        stored = PressSprite();
        break;
    case eUIMember::spriteName3:
        stored = DisableSprite();
        break;
    default:
        return false;
    }
    name = stored.value_or("");
    return true;
}

void GUISelectable::DeclareInteractableEvents(std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names)
    {
        // The flag is read when the event arrives, not when the handler is declared, so later
        // changes to it count. The handler holds a plain pointer to this control and must not
        // outlive it.
        DeclareEventMethod(name, [this](const Boxed&, const Platform::Engine::BaseEventData*)
                           { return Interactable(); });
    }
}

void GUISelectable::SetUpComponent(Platform::Engine::Selectable& component, Platform::Engine::Graphic* target,
                                   Platform::Engine::Selectable::NavigationMode navigation)
{
    component.SetTargetGraphic(target);
    component.SetSpriteState({});
    component.SetNavigationMode(navigation);
}

} // namespace CorvaFramework
