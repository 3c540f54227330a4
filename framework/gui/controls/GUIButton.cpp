/*
 * Builds a push button out of a main object carrying an Image and a Button and a child caption
 * carrying a Text, and keeps those components in step with the element's members. The property
 * setters write members; OnSetMember acts while the old value can still be read, then
 * OnChangedMember passes the stored value on to the components or starts a load. Sprites arrive in
 * OnResoureSprite, the caption font and the grey materials in OnResoure, and both match the
 * arriving name against what the button wants now, so a late result for a replaced name is not
 * shown. The components are looked up through the main object and the caption, so OnCreate has to
 * set both before members can reach the screen, and OnDestroy clears the components before the
 * base teardown.
 */
#include "framework/gui/controls/GUIButton.h"

#include "platform/engine/LayoutGroup.h"

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "framework/resource/AudioModule.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shadow.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"

#include <limits>

namespace CorvaFramework
{

namespace
{
using Platform::Engine::Button;
using Platform::Engine::Image;
using Platform::Engine::Selectable;
using Platform::Engine::Text;

constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// The particle row of the click effect a button shows without one of its own.
constexpr uint64_t DefaultClickParticle = 9;

// Null for a missing wrapper as well, so the component getters below need a single null check.
Platform::Engine::SceneObject* SceneOf(const std::shared_ptr<CGameObject>& go)
{
    return go ? go->Go() : nullptr;
}

// The effect named by the button's "SimClickEffect" datum, else the default click particle, at the press.
void PlayClickEffect(const UIElement& button, const Platform::Engine::BaseEventData* data)
{
    GUIModule* gui = Modules::GUI();
    if (gui == nullptr)
    {
        return;
    }
    int32_t resKey = 0;
    // A datum that does not parse, or parses to 0, counts as no effect of its own: "120" plays
    // 120, while "abc" and "0" fall through to the default row. If that row is missing too,
    // nothing plays.
    if (Platform::Runtime::TryParse<int32_t>(button.GetData("SimClickEffect"), resKey) && resKey != 0)
    {
        gui->PlayClickEffect(resKey, data);
    }
    else if (const auto row = ParticleCfgDataPool::Instance().Get(DefaultClickParticle))
    {
        gui->PlayClickEffect(row->ResKey, data);
    }
}

// A grey material's resource key as the decimal text loads take; none while unset, and none (with an
// error) for a configured key past the resource keys' range.
std::optional<std::string> GrayKey(uint64_t key)
{
    // Zero means not configured, which is normal and therefore not logged.
    if (key == 0)
    {
        return std::nullopt;
    }
    // Checked while the key is still 64 bits wide: 2147483647 passes, 2147483648 is logged and
    // refused. OnResoure builds its comparison keys here too, so a bad key can be logged more than
    // once.
    if (key > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    {
        CDebug::LogError("GUIButton grey material key {0} is out of range", key);
        return std::nullopt;
    }
    return std::to_string(key);
}
} // namespace

// Creates the element and then writes its starting members. The order matters: the size must be
// known before Create, and the components made there must exist before the sprite, text and fit
// are applied to them.
std::shared_ptr<GUIButton> GUIButton::CreateButton(const std::string& key, const std::string& sprite,
                                                   int32_t x, int32_t y, const ElementPtr& parent,
                                                   eTransition transition, const std::string& text, int32_t w,
                                                   int32_t h, bool autoSize, bool autoDepth)
{
    // The sprite's own size is asked for when both sides are 0; a call with w 0 and h 40 keeps
    // those numbers.
    if (w == 0 && h == 0)
    {
        GUISpriteManager::Instance().SetSizeBySpriteData(sprite, w, h);
    }
    auto button = Create<GUIButton>(key, parent, x, y, w, h, autoDepth);
    button->NormalSprite(sprite);
    // With no transition the disabled look comes from the grey materials, so they are requested up
    // front instead of at the first disabling.
    if (transition == eTransition::None)
    {
        button->LoadGrayMaterials();
    }
    button->Transition(transition);
    // Without text the caption's font and colour stay untouched, so no font load is started for a
    // picture-only button.
    if (!text.empty())
    {
        button->TextString(text);
        button->Label_Color(Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    button->AutoSize(autoSize);
    button->PlayClickSound(true);
    return button;
}

// --- properties ---

GUIButton::Color GUIButton::NormalColor() const
{
    return GetMember(eUIMember::color0).ToColor();
}
// The four tint setters go through SetTint, so under a transition other than ColorTint the write
// is dropped and the getter keeps its old value.
void GUIButton::NormalColor(Color value)
{
    SetTint(Id(eUIMember::color0), value);
}
GUIButton::Color GUIButton::HighlightedColor() const
{
    return GetMember(eUIMember::color1).ToColor();
}
void GUIButton::HighlightedColor(Color value)
{
    SetTint(Id(eUIMember::color1), value);
}
GUIButton::Color GUIButton::PressedColor() const
{
    return GetMember(eUIMember::color2).ToColor();
}
void GUIButton::PressedColor(Color value)
{
    SetTint(Id(eUIMember::color2), value);
}
GUIButton::Color GUIButton::DisabledColor() const
{
    return GetMember(eUIMember::color3).ToColor();
}
void GUIButton::DisabledColor(Color value)
{
    SetTint(Id(eUIMember::color3), value);
}
// Guards the tint members: they are written under ColorTint alone. A caller that wants both must
// set the transition first and the colours after it.
void GUIButton::SetTint(int32_t key, Color value)
{
    if (Transition() == eTransition::ColorTint)
    {
        SetMember(key, SValue(value));
    }
}
GUIButton::Color GUIButton::Label_Color() const
{
    return GetMember(eUIMember::btn_Label_Color).ToColor();
}
void GUIButton::Label_Color(Color value)
{
    SetMember(eUIMember::btn_Label_Color, SValue(value));
}
std::string GUIButton::TextString() const
{
    return GetMemberString(eUIMember::label_text).value_or("");
}
// A non-empty text also selects the "system" font and shows the caption; an empty one hides it.
// See label_text in OnSetMember and OnChangedMember.
void GUIButton::TextString(const std::optional<std::string>& value)
{
    SetMember(eUIMember::label_text, SValue(value));
}
std::string GUIButton::FontName() const
{
    return GetMemberString(eUIMember::font_name).value_or("");
}
// What gets stored is the key GetFontResKey returns for `value`, so FontName() can read back
// differently from what was passed in.
void GUIButton::FontName(const std::string& value)
{
    SetMember(eUIMember::font_name, SValue(value));
}
int32_t GUIButton::FontSize() const
{
    return GetMember(eUIMember::font_size).ToInt32();
}
void GUIButton::FontSize(int32_t value)
{
    SetMember(eUIMember::font_size, SValue(value));
}
bool GUIButton::AutoSize() const
{
    return GetMember(eUIMember::label_auto_size).ToBoolean();
}
void GUIButton::AutoSize(bool value)
{
    SetMember(eUIMember::label_auto_size, SValue(value));
}

// Looked up anew on each call and not cached, so the result is null whenever the main object or
// the component is absent. Callers have to check it.
Button* GUIButton::ButtonComponent() const
{
    Platform::Engine::SceneObject* object = SceneOf(MainGo());
    return object != nullptr ? object->GetComponent<Button>() : nullptr;
}
Image* GUIButton::Img() const
{
    Platform::Engine::SceneObject* object = SceneOf(MainGo());
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}
// The caption object OnCreate stored in member go_1; null until then.
std::shared_ptr<CGameObject> GUIButton::Label() const
{
    return GetMemberObject<CGameObject>(eUIMember::go_1);
}
Text* GUIButton::LabelText() const
{
    Platform::Engine::SceneObject* object = SceneOf(Label());
    return object != nullptr ? object->GetComponent<Text>() : nullptr;
}

// --- operations ---

void GUIButton::AddButtonOnClickEvent(std::function<void()> action)
{
    // An empty function is turned away here, because calling an empty std::function throws, and
    // that would happen at the click, far from the mistake.
    if (Button* button = ButtonComponent(); button != nullptr && action)
    {
        button->onClick.Add(std::move(action));
    }
}

void GUIButton::Select()
{
    if (Button* button = ButtonComponent())
    {
        button->Select();
    }
}

// Does nothing without a Button component, unlike NormalSprite, which writes the member
// regardless.
void GUIButton::SetButtonSpriteName(const std::optional<std::string>& name)
{
    if (ButtonComponent() != nullptr)
    {
        NormalSprite(name);
    }
}

// An empty result can mean either that there is no Button component or that no sprite name is set.
std::optional<std::string> GUIButton::GetButtonSpriteName() const
{
    return ButtonComponent() != nullptr ? NormalSprite() : std::nullopt;
}

// Needs a sprite already on the image, since the native size is taken from it; OnResoureSprite
// calls this once one has arrived.
void GUIButton::ImageAutoSize()
{
    if (Image* image = Img(); image != nullptr && image->GetSprite())
    {
        image->SetNativeSize();
    }
}

// --- pointer handlers ---

bool GUIButton::OnPointerClick(const Boxed&, const Platform::Engine::BaseEventData* data)
{
    if (Interactable() && PlayClickSound())
    {
        // The click sound is configured by name in the global table; with no such row or no audio
        // module the click is silent but otherwise handled as usual.
        const auto row = GameGlobalConfigDataPool::Instance().Get("Panel_Click");
        if (AudioModule* audio = Modules::Audio(); row != nullptr && audio != nullptr)
        {
            audio->PlayEffect(row->Value);
        }
    }
    PlayClickEffect(*this, data);
    // A click on a disabled button shows its effect but reaches no script.
    return Interactable();
}

// The press, release, enter and exit handlers do no work of their own: the result alone decides,
// and it is false while the button is disabled.
bool GUIButton::OnPointerDown(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUIButton::OnPointerUp(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUIButton::OnPointerEnter(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUIButton::OnPointerExit(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
// Does not ask Interactable(), unlike the other handlers, so a drag over a disabled button is
// still let through.
bool GUIButton::OnDrag(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return true;
}

// Ties event names to this class's handlers, after the base has collected its own. A handler added
// to the class needs a row here as well.
void GUIButton::CollectEventMethods()
{
    GUISelectable::CollectEventMethods();
    DeclareEventTable<GUIButton>({{"OnPointerClick", &GUIButton::OnPointerClick},
                                  {"OnPointerDown", &GUIButton::OnPointerDown},
                                  {"OnPointerUp", &GUIButton::OnPointerUp},
                                  {"OnPointerEnter", &GUIButton::OnPointerEnter},
                                  {"OnPointerExit", &GUIButton::OnPointerExit},
                                  {"OnDrag", &GUIButton::OnDrag}});
}

// --- lifecycle ---

bool GUIButton::isInitializeCheck() const
{
    // Ready once the image shows a sprite, or once the wanted sprite is known to have failed to
    // load; without the second case a missing picture would keep the button unready for good.
    const Image* image = Img();
    if (image == nullptr)
    {
        return false;
    }
    const std::string normal = NormalSprite().value_or("");
    return image->GetSprite() != nullptr || m_SpriteLoadErrorNames.count(normal) != 0;
}

// Creates the objects first and writes members afterwards. MainGo and go_1 are set early because
// ButtonComponent(), Img() and LabelText() find the components through them.
void GUIButton::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    const auto go = CGameObject::Create(Key(), nullptr, true);
    MainGo(go);
    const auto caption = CGameObject::Create("Text", nullptr, true);
    SetMemberObject(eUIMember::go_1, AsObject(caption));
    caption->SetParent(go);

    Image* image = go->AddComponent<Image>();
    Button* button = go->AddComponent<Button>();
    if (button != nullptr)
    {
        SetUpComponent(*button, image, Selectable::NavigationMode::None);
    }
    if (Text* text = caption->AddComponent<Text>())
    {
        if (Platform::Engine::RectTransform* rect = caption->Go()->GetRectTransform())
        {
            // Anchors at opposite corners with a zero size delta make the caption fill the button
            // and follow its resizing: a 160 by 40 button has a 160 by 40 caption.
            rect->SetAnchorMin({0.0f, 0.0f});
            rect->SetAnchorMax({1.0f, 1.0f});
            rect->SetSizeDelta({0.0f, 0.0f});
        }
        text->SetAlignment(Platform::Engine::TextAnchor::MiddleCenter);
        text->SetHorizontalOverflow(Platform::Engine::HorizontalWrapMode::Wrap);
        text->SetVerticalOverflow(Platform::Engine::VerticalWrapMode::Truncate);
    }
    // Comes after both objects have their components, because the change handler passes the state
    // on to the Button and may touch the materials of the image and the text.
    Interactable(true);
    ClearButtonSprite();
    RegisterEvent(UCE::PointerClick);
}

void GUIButton::OnDestroy()
{
    // Written through the member so that OnSetMember can give back the held font while the caption
    // can still be reached.
    FontName(std::string());
    TextString(std::string());
    if (Image* image = Img())
    {
        image->SetSprite(nullptr);
    }
    if (Button* button = ButtonComponent())
    {
        button->SetSpriteState(CleanTransition(button->GetSpriteState()));
    }
    ReleaseGrayMaterials();
    UnRegisterEvent(UCE::PointerClick);
    // The base goes last: the steps above still need the main object and the caption to find their
    // components.
    GUISelectable::OnDestroy();
}

void GUIButton::ClearButtonSprite()
{
    ClearStateSprites();
}

// --- members ---

void GUIButton::FitToPreferredSize(bool fit)
{
    // Turns sizing by content on or off. When on, the fitter drives width and height, so the size
    // given at creation no longer decides the rectangle.
    const auto go = MainGo();
    if (!go)
    {
        return;
    }
    using Platform::Engine::ContentSizeFitter;
    if (!fit)
    {
        // At once, so a write of true in the same frame adds a live fitter again.
        Platform::Engine::Object::DestroyImmediate(go->GetComponent<ContentSizeFitter>());
        return;
    }
    // An existing fitter is reused, so repeated writes of true do not pile up components.
    ContentSizeFitter* fitter = go->GetComponent<ContentSizeFitter>();
    if (fitter == nullptr)
    {
        fitter = go->AddComponent<ContentSizeFitter>();
    }
    if (fitter == nullptr)
    {
        return;
    }
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    if (Platform::Engine::RectTransform* rect = go->Go()->GetRectTransform())
    {
        // Lays out now instead of at the next layout pass, so code reading the size right after
        // AutoSize(true) gets the fitted one.
        Platform::Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    fitter->SetLayout(0);
    fitter->SetLayout(1);
}

// Runs before the value is stored: the getters still return the old value, and changing `value`
// here changes what gets stored.
bool GUIButton::OnSetMember(int32_t key, SValue& value)
{
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
    {
        // Has to happen here, since the old sprite name is needed to give the old sprite back and
        // is gone after the write.
        ReleaseReplacedSprite(NormalSprite().value_or(""), value);
        break;
    }
    case eUIMember::label_text:
        // Handles the empty text; OnChangedMember handles the rest. After "OK" is replaced by "",
        // the caption is inactive while its Text component still holds "OK", and TextString()
        // returns "".
        if (value.ToString().empty())
        {
            if (const auto caption = Label())
            {
                caption->Active(false);
            }
        }
        break;
    case eUIMember::font_name:
    {
        const std::string resKey = GetFontResKey(value.ToString());
        value = SValue(resKey);
        const std::string current = FontName();
        // Writing the font already in use keeps it. A change from one key to another drops the
        // held font at once, leaving the caption without one until OnResoure delivers the next.
        if (!current.empty() && current != resKey)
        {
            ReleaseCaptionFont();
        }
        break;
    }
    case eUIMember::label_auto_size:
        // Takes the incoming value, because AutoSize() would still return the old one at this
        // point.
        FitToPreferredSize(value.ToBoolean());
        break;
    default:
        break;
    }
    return GUISelectable::OnSetMember(key, value);
}

// Runs after the value is stored, so FontName(), Interactable() and Transition() return the new
// state here. Carries the change over to the engine components.
void GUIButton::OnChangedMember(int32_t key, const SValue& value)
{
    const auto member = static_cast<eUIMember>(key);
    // The outline belongs to the caption, not to the main object.
    if (member != eUIMember::is_outLine && member != eUIMember::outLine_Distance &&
        member != eUIMember::outLine_Color)
    {
        GUISelectable::OnChangedMember(key, value);
    }
    switch (member)
    {
    case eUIMember::color0:
    case eUIMember::color1:
    case eUIMember::color2:
    case eUIMember::color3:
        ApplyTint(key, value.ToColor());
        break;
    case eUIMember::spriteName:
        if (!value.ToString().empty())
        {
            LoadSprite(value.ToString());
        }
        break;
    case eUIMember::label_text:
        if (!value.ToString().empty())
        {
            if (const auto caption = Label())
            {
                caption->Active(true);
            }
            // Every non-empty text asks for this font, so a caller wanting another must write
            // FontName after TextString. Repeating it costs no release, as OnSetMember keeps a
            // font whose key is unchanged.
            FontName("system");
            if (Text* text = LabelText())
            {
                text->SetText(value.ToString());
            }
        }
        break;
    case eUIMember::font_size:
        if (Text* text = LabelText())
        {
            text->SetFontSize(value.ToInt32());
        }
        break;
    case eUIMember::font_name:
        // FontName() is the key as resolved by OnSetMember. This only starts the load; the text
        // receives its font in OnResoure.
        if (!FontName().empty() && IsFontType(FontName()))
        {
            LoadResoure(FontName());
        }
        break;
    case eUIMember::interactable:
        if (Button* button = ButtonComponent())
        {
            button->SetInteractable(value.ToBoolean());
        }
        // Without a transition the grey materials show the disabled state. Those already held are
        // applied at once; the missing ones are requested, and OnResoure applies them on arrival.
        if (Transition() == eTransition::None)
        {
            ApplyGrayMaterials();
            if (!value.ToBoolean())
            {
                LoadGrayMaterials();
            }
        }
        break;
    case eUIMember::is_outLine:
    case eUIMember::outLine_Distance:
    case eUIMember::outLine_Color:
        ApplyCaptionOutline(key, value);
        break;
    case eUIMember::btn_Label_Color:
        if (Text* text = LabelText())
        {
            text->SetColor(value.ToColor());
        }
        break;
    default:
        ApplySelectableMember(key, value,
                              [this]
                              {
                                  const Button* button = ButtonComponent();
                                  if (button != nullptr && button->GetTransition() == eTransition::ColorTint)
                                  {
                                      // The component's tints become the members (the highlight turns white).
                                      const Selectable::ColorBlock colors = button->GetColors();
                                      // Read from a copy of the block, because each of these
                                      // writes runs through ApplyTint and sets the component's
                                      // colours again.
                                      NormalColor(colors.normalColor);
                                      HighlightedColor(colors.highlightedColor);
                                      PressedColor(colors.pressedColor);
                                      DisabledColor(colors.disabledColor);
                                  }
                                  else
                                  {
                                      ClearButtonSprite();
                                  }
                              });
        break;
    }
}

// Keeps the caption's Outline component in line with the three outline members.
void GUIButton::ApplyCaptionOutline(int32_t key, const SValue& value)
{
    Platform::Engine::SceneObject* caption = SceneOf(Label());
    if (caption == nullptr)
    {
        return;
    }
    auto* outline = caption->GetComponent<Platform::Engine::Outline>();
    if (key == Id(eUIMember::is_outLine))
    {
        if (value == SValue(true))
        {
            if (outline == nullptr)
            {
                caption->AddComponent<Platform::Engine::Outline>();
            }
            EnableOutLine();
        }
        else if (outline != nullptr)
        {
            // Removed at once, as with the fitter: a deferred removal would let a write of true in
            // the same frame find the dying outline and add no new one.
            Platform::Engine::Object::DestroyImmediate(outline);
        }
        return;
    }
    // With the outline off, distance and colour have no component to go to, and no outline is
    // created for them.
    if (outline == nullptr)
    {
        return;
    }
    if (key == Id(eUIMember::outLine_Distance))
    {
        // One number serves both axes: 2 gives an effect distance of {2, 2}.
        const float distance = value.ToSingle();
        outline->SetEffectDistance({distance, distance});
    }
    else
    {
        outline->SetEffectColor(value.ToColor());
    }
}

// Reads the whole colour block, changes one entry and writes it back, so the other tints survive.
// The default case stands for color3, since the caller passes color0 to color3 and nothing else.
void GUIButton::ApplyTint(int32_t key, Color value)
{
    Button* button = ButtonComponent();
    if (button == nullptr)
    {
        return;
    }
    Selectable::ColorBlock colors = button->GetColors();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::color0:
        colors.normalColor = value;
        break;
    case eUIMember::color1:
        colors.highlightedColor = value;
        break;
    case eUIMember::color2:
        colors.pressedColor = value;
        break;
    default:
        colors.disabledColor = value;
        break;
    }
    button->SetColors(colors);
}

void GUIButton::OnResoureSprite(const std::string& name,
                                const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    // Names are compared in the order normal, highlight, press, disable, and the first match takes
    // the sprite.
    if (name == NormalSprite().value_or(""))
    {
        if (Image* image = Img())
        {
            image->SetSprite(sprite);
            // A null sprite leaves the image with nothing but its colour, so the normal tint
            // becomes black. SetTint lets this through under ColorTint only.
            if (!sprite)
            {
                NormalColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
            }
            // A sprite with borders is drawn sliced, which keeps its corners unstretched at any
            // button size; one without borders has nothing to slice.
            image->SetType(image->HasBorder() ? Image::Type::Sliced : Image::Type::Simple);
        }
        else
        {
            CDebug::Log("OnResoureSprite : {0}", Key());
        }
        // Set even for a null sprite or a missing image, so a failed load does not hold up whoever
        // waits for the button.
        IsInitialize(true);
    }
    else if (Button* button = ButtonComponent(); button != nullptr && !name.empty())
    {
        // The state is changed as a copy and written back whole, so the other two sprites are
        // kept. A name matching none of the three leaves it as it was.
        SpriteState state = button->GetSpriteState();
        if (HighlightSprite() == name)
        {
            state.highlightedSprite = sprite;
        }
        else if (PressSprite() == name)
        {
            state.pressedSprite = sprite;
        }
        else if (DisableSprite() == name)
        {
            state.disabledSprite = sprite;
        }
        button->SetSpriteState(std::move(state));
    }
    // Both sides still 0 means neither the caller nor the sprite data gave a size, so the image
    // takes that of its sprite.
    if (Width() == 0 && Height() == 0)
    {
        ImageAutoSize();
    }
}

} // namespace CorvaFramework

namespace CorvaFramework
{

// Takes in a loaded font or grey material, told apart by key. Anything the button does not
// currently want is ignored.
void GUIButton::OnResoure(const std::string& key, const EngineAsset& instance)
{
    if (key.empty() || !instance)
    {
        return;
    }
    if (key == FontName())
    {
        TextElementResource resource = TextElementResourceOf(key, instance);
        Text* text = LabelText();
        if (resource.font && text != nullptr)
        {
            // The old font goes first: assigning over m_Font would lose the asset that has to be
            // given back. The flag is set afterwards, because the release clears it.
            ReleaseCaptionFont();
            m_Font = std::move(resource);
            m_HoldsFont = true;
            text->SetFont(m_Font.font);
        }
        return;
    }
    // GrayKey gives no value for an unset key, and an empty optional never equals a string, so an
    // unconfigured material matches nothing.
    if (key == GrayKey(MatName::GrayMat()) && Img() != nullptr)
    {
        // The asset is held beside the material made for this button, so that LoadGrayMaterials
        // can tell it has arrived and ReleaseGrayMaterials can give it back.
        m_GrayMatAsset = instance;
        m_GrayMaterial = std::make_shared<Platform::Engine::Material>(instance->Name());
    }
    else if (key == GrayKey(MatName::GrayFontMat()) && LabelText() != nullptr)
    {
        m_GrayFontMatAsset = instance;
        m_GrayFontMaterial = std::make_shared<Platform::Engine::Material>(instance->Name());
    }
    else
    {
        return;
    }
    // Reached only when a grey material was just taken in; a button disabled while the load ran
    // turns grey here.
    ApplyGrayMaterials();
}

void GUIButton::LoadGrayMaterials()
{
    // Pairs each key with the address of the member that holds its asset, so the loop requests
    // just those not yet held.
    const std::pair<uint64_t, const EngineAsset*> wanted[] = {{MatName::GrayMat(), &m_GrayMatAsset},
                                                              {MatName::GrayFontMat(), &m_GrayFontMatAsset}};
    for (const auto& [key, held] : wanted)
    {
        if (const auto text = GrayKey(key); text && !*held)
        {
            LoadResoure(*text);
        }
    }
}

// Brings both materials in line with Interactable(). An enabled button gets null, the engine's
// default material. A disabled one gets the grey material if it has arrived; otherwise it stays as
// it is until OnResoure calls again.
void GUIButton::ApplyGrayMaterials()
{
    const bool plain = Interactable();
    if (Image* image = Img(); image != nullptr && m_GrayMaterial)
    {
        image->SetMaterial(plain ? nullptr : m_GrayMaterial);
    }
    else if (image != nullptr && plain)
    {
        image->SetMaterial(nullptr);
    }
    if (Text* text = LabelText(); text != nullptr && m_GrayFontMaterial)
    {
        text->SetMaterial(plain ? nullptr : m_GrayFontMaterial);
    }
    else if (text != nullptr && plain)
    {
        text->SetMaterial(nullptr);
    }
}

void GUIButton::ReleaseCaptionFont()
{
    // The flag makes a second call harmless: the font is given back once per font taken in
    // OnResoure.
    if (!m_HoldsFont)
    {
        return;
    }
    m_HoldsFont = false;
    if (Text* text = LabelText())
    {
        text->SetFont(nullptr);
    }
    // The text lets go of the font before the asset is unloaded. The local keeps the asset
    // reachable after m_Font has been reset.
    EngineAsset held = m_Font.asset;
    m_Font = {};
    UnLoadResource(held);
}

void GUIButton::ReleaseGrayMaterials()
{
    // The components drop the materials first, so neither still draws with one when the asset
    // behind it is given back.
    if (Image* image = Img())
    {
        image->SetMaterial(nullptr);
    }
    if (Text* text = LabelText())
    {
        text->SetMaterial(nullptr);
    }
    m_GrayMaterial = nullptr;
    m_GrayFontMaterial = nullptr;
    // Shared instances stay loaded; the element's book gives back only its own holds.
    UnLoadResource(m_GrayMatAsset);
    UnLoadResource(m_GrayFontMatAsset);
    m_GrayMatAsset = nullptr;
    m_GrayFontMatAsset = nullptr;
}

} // namespace CorvaFramework
