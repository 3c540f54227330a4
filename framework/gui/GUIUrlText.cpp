/*
 * Builds and drives a text element with clickable links: the main scene object carries the
 * link-text component, and a child stretched over it carries the underline graphic. The factory
 * creates the element and then fills in text, font and flags through member setters. Member
 * changes arrive in OnChangedMember, which hands the link colour and the pivot on to the engine
 * components. A pointer click travels from the registered event to the text component; when a link
 * is hit, the component's callback returns the link's name to the element, which stores it in its
 * user data.
 */
#include "framework/gui/GUIUrlText.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

namespace
{
Platform::Engine::RectTransform* RectOf(const std::shared_ptr<CGameObject>& go)
{
    Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? &object->AddRectTransform() : nullptr;
}
} // namespace

std::shared_ptr<GUIUrlText> GUIUrlText::CreateUrlText(const std::string& key, const std::string& text,
                                                      int32_t x, int32_t y, const ElementPtr& parent,
                                                      int32_t w, int32_t h, const std::string& font_name,
                                                      bool autoSize, bool isRich, bool autoDepth)
{
    auto element = Create<GUIUrlText>(key, parent, x, y, w, h, autoDepth);
    element->TextString(text);
    element->SetMember(eUIMember::font_name, SValue(font_name));
    element->IsRichText(isRich);
    // The wish is only noted here. It is applied below when the label already has its font,
    // because a font load may be answered later and there is nothing to measure the text with
    // until then.
    element->CacheAutoSize(autoSize);
    if (const Platform::Engine::Text* label = element->Label(); label != nullptr && label->GetFont())
    {
        element->AutoSize(element->CacheAutoSize());
    }
    return element;
}

void GUIUrlText::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    const auto go = CGameObject::Create(Key(), nullptr, true);
    MainGo(go);
    const auto underline = CGameObject::Create("underLine", nullptr, true);
    UnderLine(underline);
    underline->SetParent(go);
    if (Platform::Engine::RectTransform* rect = RectOf(underline))
    {
        // Anchors in opposite corners with a zero size delta make the child follow its parent's
        // size: a 200 x 30 label gets a 200 x 30 underline, with no code needed on a resize.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        if (Platform::Engine::RectTransform* main = RectOf(go))
        {
            // Both rectangles are the same size, so an equal pivot also gives them the same local
            // origin. OnChangedMember repeats this whenever the pivot changes.
            rect->SetPivot(main->Pivot());
        }
    }
    UrlTextComponent* text = go->AddComponent<UrlTextComponent>();
    UnderLineGraphic* graphic = underline->AddComponent<UnderLineGraphic>();
    if (text != nullptr)
    {
        text->Underline(graphic);
        // The element holds the scene object whose component holds this callback. A strong pointer
        // here would close that circle and keep the element alive.
        const std::weak_ptr<UIElement> weak = weak_from_this();
        text->Model().onUrlClick = [weak](const std::string& name)
        {
            if (const auto self = std::dynamic_pointer_cast<GUIUrlText>(weak.lock()))
            {
                self->VoidOnUrlClick(name);
            }
        };
    }
    Alignment(Platform::Engine::TextAnchor::MiddleLeft);
    IsRaycastTarget(false);
    if (Services() != nullptr)
    {
        // Paired with the UnRegisterEvent in OnDestroy. Without installed services no click is
        // registered.
        Services()->RegisterEvent(*this, UCE::PointerClick);
    }
}

void GUIUrlText::CollectEventMethods()
{
    GUILabel::CollectEventMethods();
    DeclareEventMethod("OnPointerClick", [this](const Boxed& k, const Platform::Engine::BaseEventData* d)
                       { return OnPointerClick(k, d); });
}

// Looked up on each call instead of being cached, so it gives null while there is no main object.
// Callers have to check the result.
UrlTextComponent* GUIUrlText::mUrlText() const
{
    const auto go = MainGo();
    Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<UrlTextComponent>() : nullptr;
}

Platform::Engine::Color GUIUrlText::LinkColor() const
{
    return GetMember(eUIMember::color0).ToColor();
}
void GUIUrlText::LinkColor(Platform::Engine::Color value)
{
    // Writes the member only; the component gets the colour through the color0 case of
    // OnChangedMember.
    SetMember(eUIMember::color0, SValue(value));
}
std::shared_ptr<CGameObject> GUIUrlText::UnderLine() const
{
    return GetMemberObject<CGameObject>(Enum_UnderLine);
}
void GUIUrlText::UnderLine(const std::shared_ptr<CGameObject>& value)
{
    SetMemberObject(Enum_UnderLine, AsObject(value));
}

bool GUIUrlText::OnPointerClick(const Boxed&, const Platform::Engine::BaseEventData* eventData)
{
    const UrlTextComponent* text = mUrlText();
    // Called with the pointer event of the click.
    const auto* pointer = static_cast<const Platform::Engine::PointerEventData*>(eventData);
    return text != nullptr && pointer != nullptr && text->OnPointerClick(*pointer);
}

void GUIUrlText::OnChangedMember(int32_t key, const SValue& value)
{
    // The base has to handle the key first: the pivot case below reads the pivot back from the
    // main rectangle, not from the value passed in.
    GUILabel::OnChangedMember(key, value);
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::color0:
        if (UrlTextComponent* text = mUrlText())
        {
            text->SetLinkColor(value.ToColor());
        }
        break;
    case eUIMember::pivot:
        if (Platform::Engine::RectTransform* underline = RectOf(UnderLine()))
        {
            if (Platform::Engine::RectTransform* main = RectOf(MainGo()))
            {
                underline->SetPivot(main->Pivot());
            }
        }
        break;
    default:
        break;
    }
}

void GUIUrlText::OnDestroy()
{
    // DestroyOwnParts calls this before it looks for leaked resources and before it destroys the
    // scene objects, so the font can still be given up and the text component is still there for
    // the member hooks.
    SetMember(eUIMember::font_name, SValue(std::string()));
    TextString(std::string());
    if (Services() != nullptr)
    {
        Services()->UnRegisterEvent(*this, UCE::PointerClick);
    }
}

} // namespace CorvaFramework
