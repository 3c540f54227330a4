/*
 * Runs a text input made of a main object with image and input component, plus two child objects
 * for the typed text and the placeholder. Setters store members, and OnChangedMember carries the
 * values to the components. Typing goes the other way: the component's change event calls
 * OnValueChanged, which stores the text through Text, where the length limit is enforced. Fonts
 * and sprites are requested by name and arrive later in OnResoure and OnResoureSprite; the field
 * counts as initialised once its text has a font. OnCreate must build the child objects before
 * members are written, because missing components are skipped.
 */
#include "framework/gui/controls/GUIInputField.h"

#include "framework/gui/UIEventTrigger.h"
#include "framework/gui/controls/GUIInputLength.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;

using Platform::Engine::HorizontalWrapMode;
using Platform::Engine::SceneObject;
using Platform::Engine::TextAnchor;
using Platform::Engine::Vector2;
using Platform::Engine::VerticalWrapMode;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// Covers both a missing wrapper and a wrapper without a scene object, so callers test one pointer.
SceneObject* GoOf(const std::shared_ptr<CGameObject>& wrapper)
{
    return wrapper ? wrapper->Go() : nullptr;
}

// Anchors at 0 and 1 tie the child's corners to the parent's, so a size delta of 0 makes it as
// large as the parent and keeps it so when the parent is resized. CreateInputField later makes the
// delta negative to leave a border.
void FillParent(SceneObject& child, SceneObject& parent)
{
    child.SetParent(&parent);
    Platform::Engine::RectTransform* rect = child.GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

// The reference is taken by value, so it lives in the coroutine across the wait. The field may be
// destroyed before the frame ends, which is why it is resolved again afterwards and may be null.
Platform::Routine MoveEndAfterFrame(Platform::Engine::ObjectRef<Platform::Engine::InputField> field)
{
    co_await Platform::WaitForEndOfFrame{};
    if (Platform::Engine::InputField* component = field.Get())
    {
        component->MoveTextEnd();
    }
}
} // namespace

// Element creation comes first, since everything after it needs the components. The sprite name is
// set before the transition, because a sprite swap derives the state sprites from that name.
std::shared_ptr<GUIInputField> GUIInputField::CreateInputField(
    const std::string& key, const std::string& targetGraphic, const std::string& placeholderText, int32_t x,
    int32_t y, const ElementPtr& parent, eTransition transition, const std::string& font_name, int32_t w,
    int32_t h, int32_t borderX, int32_t borderY, InputType inputFieldType, ContentType contentType,
    bool autoDepth)
{
    auto field = UIElement::Create<GUIInputField>(key, parent, x, y, w, h, autoDepth);
    field->NormalSprite(targetGraphic);
    field->Transition(transition);
    if (Platform::Engine::Text* placeholder = field->PlaceholderUI())
    {
        placeholder->SetText(placeholderText);
    }
    field->FontName(font_name);
    // The size delta is the difference from the parent's size, and the border lies on both sides,
    // hence twice the border, negated. Borders of 10 and 5 give (-20, -10), so a 200 by 40 field
    // leaves 180 by 30 for its texts.
    const Vector2 inset{-2.0f * static_cast<float>(borderX), -2.0f * static_cast<float>(borderY)};
    for (const auto& child : {field->TextComponent(), field->Placeholder()})
    {
        if (SceneObject* object = GoOf(child))
        {
            object->GetRectTransform()->SetSizeDelta(inset);
        }
    }
    field->InputFieldType(inputFieldType);
    field->InputContentType(contentType);
    return field;
}

// --- scene parts ---

Platform::Engine::InputField* GUIInputField::InputField() const
{
    SceneObject* object = GoOf(MainGo());
    return object != nullptr ? object->GetComponent<Platform::Engine::InputField>() : nullptr;
}
// The child objects are held as members, and OnCreate stores them there. Until then this is null
// and so are the component getters built on it.
std::shared_ptr<CGameObject> GUIInputField::TextComponent() const
{
    return GetMemberObject<CGameObject>(Enum_TextComponent);
}
std::shared_ptr<CGameObject> GUIInputField::Placeholder() const
{
    return GetMemberObject<CGameObject>(Enum_Placeholder);
}
Platform::Engine::Text* GUIInputField::TextUI() const
{
    SceneObject* object = GoOf(TextComponent());
    return object != nullptr ? object->GetComponent<Platform::Engine::Text>() : nullptr;
}
Platform::Engine::Text* GUIInputField::PlaceholderUI() const
{
    SceneObject* object = GoOf(Placeholder());
    return object != nullptr ? object->GetComponent<Platform::Engine::Text>() : nullptr;
}
Platform::Engine::Image* GUIInputField::TargetGraphicImg() const
{
    SceneObject* object = GoOf(MainGo());
    return object != nullptr ? object->GetComponent<Platform::Engine::Image>() : nullptr;
}

// Applies one change to both the typed text and the placeholder so that they keep the same look. A
// missing component is skipped, in which case the value lives on in the member alone.
void GUIInputField::EachText(const std::function<void(Platform::Engine::Text&)>& apply) const
{
    for (Platform::Engine::Text* text : {TextUI(), PlaceholderUI()})
    {
        if (text != nullptr)
        {
            apply(*text);
        }
    }
}

// --- members ---

int32_t GUIInputField::FontSize() const
{
    return GetMember(eUIMember::font_size).ToInt32();
}
void GUIInputField::FontSize(int32_t value)
{
    SetMember(eUIMember::font_size, SValue(value));
}
// After a write this gives the resource key that OnSetMember put in place of the name, not
// necessarily the name that was passed in.
std::string GUIInputField::FontName() const
{
    return GetMemberString(eUIMember::font_name).value_or("");
}
void GUIInputField::FontName(const std::string& value)
{
    SetMember(eUIMember::font_name, SValue(value));
}
Platform::Engine::Color GUIInputField::TextColor() const
{
    return GetMember(eUIMember::input_color).ToColor();
}
void GUIInputField::TextColor(Platform::Engine::Color value)
{
    SetMember(eUIMember::input_color, SValue(value));
}
int32_t GUIInputField::InputLength() const
{
    return GetMember(eUIMember::input_length).ToInt32();
}
void GUIInputField::InputLength(int32_t value)
{
    SetMember(eUIMember::input_length, SValue(value));
}
bool GUIInputField::IsCharLengthEqually() const
{
    return GetMember(eUIMember::isCharLengthEqually).ToBoolean();
}
void GUIInputField::IsCharLengthEqually(bool value)
{
    SetMember(eUIMember::isCharLengthEqually, SValue(value));
}
HorizontalWrapMode GUIInputField::HorizontalOverflow() const
{
    return static_cast<HorizontalWrapMode>(GetMemberEnum(eUIMember::label_horizontalOverflow));
}
void GUIInputField::HorizontalOverflow(HorizontalWrapMode value)
{
    SetMemberEnum(eUIMember::label_horizontalOverflow, static_cast<int32_t>(value));
}
VerticalWrapMode GUIInputField::VerticalOverflow() const
{
    return static_cast<VerticalWrapMode>(GetMemberEnum(eUIMember::label_verticalOverflow));
}
void GUIInputField::VerticalOverflow(VerticalWrapMode value)
{
    SetMemberEnum(eUIMember::label_verticalOverflow, static_cast<int32_t>(value));
}
std::string GUIInputField::Text() const
{
    return GetMemberString(eUIMember::label_text).value_or("");
}

// The one place where the limit is enforced; typing, end of edit and SetInputText all come through
// here. The limit is read at each write, so a new limit takes effect with the next text. A
// negative limit means none, while 0 lets no text through.
void GUIInputField::Text(const std::string& value)
{
    std::string accepted = value;
    const int32_t limit = InputLength();
    if (limit >= 0)
    {
        // The same flag picks the counting and the cutting function, so both measure in the same
        // way. With a limit of 5, a text measured as 7 raises the event and is cut to 5 units,
        // while one measured as 5 passes unchanged.
        const bool equally = IsCharLengthEqually();
        const auto units = static_cast<std::size_t>(limit);
        if (GUIInputLength::GetStringLength(value, equally) > units)
        {
            // The event goes out before the cut text is stored, so a handler that reads the text
            // at this point still gets the previous one.
            OnEvent(ULE::InputStrLengthLimit, Boxed());
            accepted = equally ? GUIInputLength::GetStringCharLengthEquallyByLength(value, units)
                               : GUIInputLength::GetStringByLength(value, units);
            if (Platform::Engine::InputField* field = InputField())
            {
                // The component already shows the characters over the limit, so it has to be given
                // the cut text or display and member would differ.
                field->SetText(accepted);
            }
        }
    }
    SetMember(eUIMember::label_text, SValue(accepted));
}

std::optional<std::string> GUIInputField::PlaceholderText() const
{
    return GetMemberString(eUIMember::placeholderText);
}
void GUIInputField::PlaceholderText(const std::string& value)
{
    SetMember(eUIMember::placeholderText, SValue(value));
}
GUIInputField::LineType GUIInputField::InputLineType() const
{
    return static_cast<LineType>(GetMemberEnum(eUIMember::lineType));
}
void GUIInputField::InputLineType(LineType value)
{
    SetMemberEnum(eUIMember::lineType, static_cast<int32_t>(value));
}
GUIInputField::ContentType GUIInputField::InputContentType() const
{
    return static_cast<ContentType>(GetMemberEnum(eUIMember::contentType));
}
void GUIInputField::InputContentType(ContentType value)
{
    SetMemberEnum(eUIMember::contentType, static_cast<int32_t>(value));
}
GUIInputField::InputType GUIInputField::InputFieldType() const
{
    return static_cast<InputType>(GetMemberEnum(eUIMember::inputType));
}
void GUIInputField::InputFieldType(InputType value)
{
    SetMemberEnum(eUIMember::inputType, static_cast<int32_t>(value));
}
// True lets the event go on to the scripts; the cutting itself is done in the text setter.
bool GUIInputField::OnInputStrLengthLimit(const Boxed&)
{
    return true;
}
TextAnchor GUIInputField::LabelAlignment() const
{
    return static_cast<TextAnchor>(GetMemberEnum(eUIMember::label_alignment));
}
void GUIInputField::LabelAlignment(TextAnchor value)
{
    SetMemberEnum(eUIMember::label_alignment, static_cast<int32_t>(value));
}
TextAnchor GUIInputField::PlaceholderAlignment() const
{
    return static_cast<TextAnchor>(GetMemberEnum(eUIMember::placeholderText_alignment));
}
void GUIInputField::PlaceholderAlignment(TextAnchor value)
{
    SetMemberEnum(eUIMember::placeholderText_alignment, static_cast<int32_t>(value));
}
// Either setting is enough to make the field a password field, so GetInputText masks it whichever
// of the two a caller used.
bool GUIInputField::IsPassword() const
{
    return InputFieldType() == InputType::Password || InputContentType() == ContentType::Password;
}

// --- operations ---

void GUIInputField::SetInputText(const std::string& text)
{
    // The setter writes to the component only when it has cut the text, so the component is filled
    // here. It gets the stored text rather than the argument, which may have been too long.
    Text(text);
    if (Platform::Engine::InputField* field = InputField())
    {
        field->SetText(Text());
    }
}

// A password is answered with the same fixed mask whatever it contains, so neither its characters
// nor its length show; an empty one stays empty, so callers can still tell that nothing was
// entered. The plain text getter does not mask.
std::string GUIInputField::GetInputText() const
{
    const std::string text = Text();
    if (IsPassword())
    {
        return text.empty() ? std::string() : std::string(PasswordMask);
    }
    return text;
}

void GUIInputField::Select()
{
    if (Platform::Engine::InputField* field = InputField())
    {
        field->ActivateInputField();
    }
}

void GUIInputField::UnSelect()
{
    if (Platform::Engine::InputField* field = InputField())
    {
        field->DeactivateInputField();
    }
}

// The field is activated at once, but the caret moves at the end of the frame, after the frame's
// other work on the newly active field.
void GUIInputField::MoveTextEnd()
{
    Platform::Engine::InputField* field = InputField();
    if (field == nullptr)
    {
        return;
    }
    field->ActivateInputField();
    StartCoroutine(MoveEndAfterFrame(Platform::Engine::ObjectRef<Platform::Engine::InputField>(field)));
}

// Colours the placeholder directly without storing a member. A later change of the text colour
// paints both texts and replaces it.
void GUIInputField::SetPlaceholderTxtColor(Platform::Engine::Color colour)
{
    if (Platform::Engine::Text* placeholder = PlaceholderUI())
    {
        placeholder->SetColor(colour);
    }
}

void GUIInputField::AutoSize()
{
    if (Platform::Engine::Image* image = TargetGraphicImg())
    {
        image->SetNativeSize();
    }
}

// Listener for the component's changes. A text over the limit is cut on the way and written back
// to the component.
void GUIInputField::OnValueChanged(const std::string& text)
{
    Text(text);
}

// The placeholder is switched off as soon as the field is clicked, before anything is typed.
bool GUIInputField::OnPointerClick(const Boxed&, const BaseEventData*)
{
    if (Platform::Engine::Text* placeholder = PlaceholderUI())
    {
        placeholder->SetEnabled(false);
    }
    return true;
}

// Takes the component's final text once more through the setter, so the limit also holds for it.
bool GUIInputField::OnEndEdit(const Boxed&, const BaseEventData*)
{
    if (Platform::Engine::InputField* field = InputField())
    {
        Text(field->GetText());
    }
    return true;
}

// --- element overrides ---

bool GUIInputField::isInitializeCheck() const
{
    // The font arrives after creation, so this stays false until OnResoure has put one on the text
    // component.
    const Platform::Engine::Text* text = TextUI();
    return text != nullptr && text->GetFont() != nullptr;
}

// The names are the keys under which the handlers are found, so they must match the event names
// exactly. The base class declares its own handlers first.
void GUIInputField::CollectEventMethods()
{
    GUISelectable::CollectEventMethods();
    DeclareEventMethod("OnPointerClick", [this](const Boxed& key, const BaseEventData* data)
                       { return OnPointerClick(key, data); });
    DeclareEventMethod("OnEndEdit",
                       [this](const Boxed& key, const BaseEventData* data) { return OnEndEdit(key, data); });
    DeclareEventMethod("OnInputStrLengthLimit", [this](const Boxed& value, const BaseEventData*)
                       { return OnInputStrLengthLimit(value); });
}

// The order matters: the main object before the children attached to it, the child members before
// TextUI and PlaceholderUI can find anything, and the text components before the alignment and
// overflow writes that act on them.
void GUIInputField::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    auto placeholder = CGameObject::Create("PlaceholderText", nullptr, true);
    auto text = CGameObject::Create("Text", nullptr, true);
    SetMemberObject(Enum_Placeholder, AsObject(placeholder));
    SetMemberObject(Enum_TextComponent, AsObject(text));
    SceneObject* main = GoOf(MainGo());
    FillParent(*text->Go(), *main);
    FillParent(*placeholder->Go(), *main);

    auto* image = main->AddComponent<Platform::Engine::Image>();
    auto* textUI = text->Go()->AddComponent<Platform::Engine::Text>();
    auto* placeholderUI = placeholder->Go()->AddComponent<Platform::Engine::Text>();
    LabelAlignment(TextAnchor::MiddleCenter);
    PlaceholderAlignment(TextAnchor::MiddleCenter);
    HorizontalOverflow(HorizontalWrapMode::Wrap);
    VerticalOverflow(VerticalWrapMode::Truncate);

    auto* field = main->AddComponent<Platform::Engine::InputField>();
    SetUpComponent(*field, image, Platform::Engine::Selectable::NavigationMode::Automatic);
    ClearStateSprites();
    textUI->SetSupportRichText(false);
    placeholderUI->SetSupportRichText(false);
    // The input component has to know which of the two texts it edits and which one is the hint;
    // both exist by now.
    field->SetTextComponent(textUI);
    field->SetPlaceholder(placeholderUI);

    // The trigger is looked up when editing ends, not now, as the event is registered further
    // down. Without a trigger the end of editing is not passed on.
    field->onEndEdit.Add(
        [main](const std::string&)
        {
            if (auto* trigger = main->GetComponent<EndEditTrigger>())
            {
                trigger->OnEndEdit();
            }
        });
    // Added as an object and method pair, so that OnDestroy can remove exactly this listener.
    field->onValueChanged.Add(this, &GUIInputField::OnValueChanged);
    // Switches the limit off. The value must be negative, because 0 would be a real limit that
    // cuts every text to nothing.
    InputLength(-1);
    RegisterEvent(UCE::EndEdit);
    RegisterEvent(UCE::PointerClick);
}

// The change listener goes first, so that the component no longer writes into an element being
// torn down. The font name is cleared before the base class runs, while the text components can
// still be reached to take the font off them.
void GUIInputField::OnDestroy()
{
    UnRegisterEvent(UCE::EndEdit);
    UnRegisterEvent(UCE::PointerClick);
    if (Platform::Engine::InputField* field = InputField())
    {
        field->onValueChanged.Remove(this, &GUIInputField::OnValueChanged);
        field->SetSpriteState(CleanTransition(field->GetSpriteState()));
    }
    Text("");
    FontName("");
    UIElement::OnDestroy();
}

// Runs before the new value is stored, so the getters still give the old sprite and font names
// that may have to be released.
bool GUIInputField::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::spriteName))
    {
        ReleaseReplacedSprite(NormalSprite().value_or(""), value);
    }
    else if (key == Id(eUIMember::font_name))
    {
        const std::string resKey = GetFontResKey(value.ToString());
        // The stored value becomes the resource key. OnResoure compares arriving fonts with the
        // stored name, so the key has to be what is kept.
        value = SValue(resKey);
        const std::string current = FontName();
        // The font is given up only for a different key; naming the same font again keeps the held
        // one.
        if (!current.empty() && current != resKey)
        {
            ReleaseFont();
        }
    }
    return GUISelectable::OnSetMember(key, value);
}

// Carries a stored value to the components. Members without a case here go to the shared
// selectable handling, which gets a callback for clearing the state sprites.
void GUIInputField::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    Platform::Engine::InputField* field = InputField();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
        // An empty name means no sprite, so nothing is requested.
        if (!value.ToString().empty())
        {
            LoadSprite(value.ToString());
        }
        break;
    case eUIMember::input_color:
        EachText([&value](Platform::Engine::Text& text) { text.SetColor(value.ToColor()); });
        break;
    case eUIMember::font_name:
        // The request is asynchronous: the font comes back through OnResoure under this name. A
        // name that is not of a font type, or missing text services, requests nothing.
        if (!FontName().empty() && IsFontType(FontName()) && TextElementServices() != nullptr)
        {
            TextElementServices()->LoadResoure(*this, FontName());
        }
        break;
    case eUIMember::font_size:
        EachText([&value](Platform::Engine::Text& text) { text.SetFontSize(value.ToInt32()); });
        break;
    // Unlike size, colour and overflow, the alignment is kept apart for the two texts; the
    // placeholder has its own member below.
    case eUIMember::label_alignment:
        if (Platform::Engine::Text* text = TextUI())
        {
            text->SetAlignment(static_cast<TextAnchor>(value.ToInt32()));
        }
        break;
    case eUIMember::label_horizontalOverflow:
        EachText([&value](Platform::Engine::Text& text)
                 { text.SetHorizontalOverflow(static_cast<HorizontalWrapMode>(value.ToInt32())); });
        break;
    case eUIMember::label_verticalOverflow:
        EachText([&value](Platform::Engine::Text& text)
                 { text.SetVerticalOverflow(static_cast<VerticalWrapMode>(value.ToInt32())); });
        break;
    case eUIMember::inputType:
        if (field != nullptr)
        {
            field->SetInputType(static_cast<InputType>(value.ToInt32()));
        }
        break;
    case eUIMember::contentType:
        if (field != nullptr)
        {
            field->SetContentType(static_cast<ContentType>(value.ToInt32()));
        }
        break;
    case eUIMember::lineType:
        if (field != nullptr)
        {
            field->SetLineType(static_cast<LineType>(value.ToInt32()));
        }
        break;
    case eUIMember::placeholderText:
        if (Platform::Engine::Text* placeholder = PlaceholderUI())
        {
            placeholder->SetText(value.ToString());
        }
        break;
    case eUIMember::placeholderText_alignment:
        if (Platform::Engine::Text* placeholder = PlaceholderUI())
        {
            placeholder->SetAlignment(static_cast<TextAnchor>(value.ToInt32()));
        }
        break;
    case eUIMember::interactable:
        if (field != nullptr)
        {
            field->SetInteractable(value.ToBoolean());
        }
        break;
    default:
        ApplySelectableMember(key, value, [this] { ClearStateSprites(); });
        break;
    }
}

// One sprite can serve as the normal picture and as a state picture, so the name is offered to the
// state sprites even after it matched the normal one.
void GUIInputField::OnResoureSprite(const std::string& name,
                                    const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    if (name == NormalSprite())
    {
        if (Platform::Engine::Image* image = TargetGraphicImg())
        {
            image->SetSprite(sprite);
            // A sprite with a border is drawn sliced, so its edges keep their size when the field
            // is stretched; one without a border, or a null sprite, is drawn simple.
            image->SetType(sprite && sprite->HasBorder() ? Platform::Engine::Image::Type::Sliced
                                                         : Platform::Engine::Image::Type::Simple);
        }
    }
    PutStateSprite(name, sprite);
    // Both sizes must be 0 for the field to take the sprite's size: 0 by 0 adopts it, while 0 by
    // 40 stays as given.
    if (Width() == 0 && Height() == 0)
    {
        AutoSize();
    }
}

void GUIInputField::OnResoure(const std::string& name, const TextElementResource& resource)
{
    // A font of a name no longer asked for, arriving late, would replace the current one for good.
    if (name.empty() || name != FontName())
    {
        return;
    }
    // The held font is released before m_Font is overwritten, otherwise the record needed to
    // unload it would be lost.
    ReleaseFont();
    m_Font = resource;
    m_HoldsFont = true;
    EachText([&resource](Platform::Engine::Text& text) { text.SetFont(resource.font); });
    // Comes last because the initialise check looks for the font on the text component.
    IsInitialize(true);
}

// Converts the loaded asset to a text resource and hands it to the overload above, so the check
// for a late font applies here too.
void GUIInputField::OnResoure(const std::string& key, const EngineAsset& instance)
{
    OnResoure(key, TextElementResourceOf(key, instance));
}

// Gives back the held font at most once. The flag and m_Font are cleared before the unload call,
// so a repeated call finds nothing to release, and the local copy keeps the record for the
// services.
void GUIInputField::ReleaseFont()
{
    if (!m_HoldsFont)
    {
        return;
    }
    m_HoldsFont = false;
    const TextElementResource held = m_Font;
    m_Font = {};
    // Both texts let go of the font before it is unloaded, so that no component still draws with
    // it.
    EachText([](Platform::Engine::Text& text) { text.SetFont(nullptr); });
    if (TextElementServices() != nullptr)
    {
        TextElementServices()->UnLoadResource(*this, held);
    }
}

} // namespace CorvaFramework
