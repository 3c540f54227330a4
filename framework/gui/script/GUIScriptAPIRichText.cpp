/*
 * Gives scripts access to rich text and link text through plain element pointers. Each operation
 * first narrows the element with Rich or Url, which both rest on As, and then calls the control's
 * member. As separates two cases: a null element yields a null pointer, which the operation turns
 * into no action or a default, while an element of the wrong class throws. No state is kept
 * between calls.
 */
#include "framework/gui/script/GUIScriptAPIRichText.h"

#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUIUrlText.h"

#include <stdexcept>

namespace CorvaFramework
{

namespace
{

using Api = GUIScriptAPIRichText;
using ElementPtr = GUIScriptAPIRichText::ElementPtr;

// Null for a null element; another class is refused as the script's argument error.
template <class T> T* As(const ElementPtr& obj, const char* className)
{
    // Tested before the cast, so that a null cast result further down can only mean the wrong
    // class.
    if (!obj)
    {
        return nullptr;
    }
    // The result is a plain pointer that shares no ownership. It stays valid while the caller's
    // shared pointer holds the element, so use it within the call and do not store it. Classes
    // derived from T pass as well.
    T* element = dynamic_cast<T*>(obj.get());
    if (element == nullptr)
    {
        // Names the element by its key: for the key "title", the Rich path reports "the element is
        // not a GUIRichText: title".
        throw std::invalid_argument(std::string("the element is not a ") + className + ": " + obj->Key());
    }
    return element;
}

GUIRichText* Rich(const ElementPtr& obj)
{
    return As<GUIRichText>(obj, "GUIRichText");
}

GUIUrlText* Url(const ElementPtr& obj)
{
    return As<GUIUrlText>(obj, "GUIUrlText");
}

} // namespace

int32_t GUIScriptAPIRichText::GetGUIRichTextPreferredWidth(const ElementPtr& obj)
{
    const GUIRichText* rich = Rich(obj);
    return rich != nullptr ? rich->PreferredWidth() : 0;
}

int32_t GUIScriptAPIRichText::GetGUIRichTextPreferredHeight(const ElementPtr& obj)
{
    const GUIRichText* rich = Rich(obj);
    return rich != nullptr ? rich->PreferredHeight() : 0;
}

void GUIScriptAPIRichText::SetGUIRichTextLinkColor(const ElementPtr& obj, Color value)
{
    if (GUIRichText* rich = Rich(obj))
    {
        rich->LinkColor(value);
    }
}

GUIScriptAPIRichText::Color GUIScriptAPIRichText::GetGUIRichTextLinkColor(const ElementPtr& obj)
{
    const GUIRichText* rich = Rich(obj);
    // White stands in for a null element, so a caller cannot tell it from a link color that really
    // is white.
    return rich != nullptr ? rich->LinkColor() : Color::white();
}

void GUIScriptAPIRichText::SetGUIRichTextShowUnderline(const ElementPtr& obj, bool value)
{
    if (GUIRichText* rich = Rich(obj))
    {
        rich->ShowUnderline(value);
    }
}

bool GUIScriptAPIRichText::GetGUIRichTextShowUnderline(const ElementPtr& obj)
{
    const GUIRichText* rich = Rich(obj);
    // The null test must come first, as && then skips the member call.
    return rich != nullptr && rich->ShowUnderline();
}

void GUIScriptAPIRichText::SetSpriteMaxHeight(const ElementPtr& obj, int32_t value)
{
    if (GUIRichText* rich = Rich(obj))
    {
        rich->SpriteMaxHeight(value);
    }
}

int32_t GUIScriptAPIRichText::GetSpriteMaxHeight(const ElementPtr& obj)
{
    const GUIRichText* rich = Rich(obj);
    return rich != nullptr ? rich->SpriteMaxHeight() : 0;
}

void GUIScriptAPIRichText::SetUrlColor(const ElementPtr& obj, int32_t index, int32_t r, int32_t g, int32_t b,
                                       int32_t a)
{
    if (GUIRichText* rich = Rich(obj))
    {
        rich->SetUrlColor(index, r, g, b, a);
    }
}

std::optional<std::vector<std::string>> GUIScriptAPIRichText::GetUrlInfo(const ElementPtr& obj)
{
    const GUIRichText* rich = Rich(obj);
    if (rich == nullptr)
    {
        // An empty optional marks the null element and stays distinct from an empty vector, which
        // means the element was there but gave no entries.
        return std::nullopt;
    }
    return rich->GetUrlInfo();
}

// Returns nothing despite its name; it is run for its effect on the element.
void GUIScriptAPIRichText::GetReCachePreferreSize(const ElementPtr& obj)
{
    if (GUIRichText* rich = Rich(obj))
    {
        rich->GetReCachePreferreSize();
    }
}

void GUIScriptAPIRichText::SetUrlTextLinkColor(const ElementPtr& obj, Color value)
{
    // Goes through Url rather than Rich, so the element must be a GUIUrlText; the link color calls
    // above require a GUIRichText.
    if (GUIUrlText* url = Url(obj))
    {
        url->LinkColor(value);
    }
}

GUIScriptAPIRichText::Color GUIScriptAPIRichText::GetUrlTextLinkColor(const ElementPtr& obj)
{
    const GUIUrlText* url = Url(obj);
    return url != nullptr ? url->LinkColor() : Color::white();
}

} // namespace CorvaFramework
