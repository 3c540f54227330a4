#include "framework/gui/GUILabel.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "tables/settings_framework.h"

#include <cmath>

namespace CorvaFramework
{

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// Spaces become no-break spaces, so that the layout breaks lines only where the text says.
std::string NoBreakSpaces(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        if (c == ' ')
        {
            out += "\xC2\xA0";
        }
        else
        {
            out += c;
        }
    }
    return out;
}
} // namespace

Platform::Engine::Text* GUILabel::Label() const
{
    const auto go = MainGo();
    Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::Text>() : nullptr;
}

std::string GUILabel::FontName() const
{
    return GetMemberString(eUIMember::font_name).value_or("");
}
void GUILabel::FontName(const std::string& value)
{
    SetMember(eUIMember::font_name, SValue(value));
}
std::string GUILabel::TextString() const
{
    return GetMemberString(eUIMember::label_text).value_or("");
}
void GUILabel::TextString(const std::string& value)
{
    SetMember(eUIMember::label_text, SValue(value));
}
bool GUILabel::IsRichText() const
{
    return GetMember(eUIMember::label_is_rich_text).ToBoolean();
}
void GUILabel::IsRichText(bool value)
{
    SetMember(eUIMember::label_is_rich_text, SValue(value));
}
bool GUILabel::CacheAutoSize() const
{
    return GetMember(eUIMember::label_cache_auto_size).ToBoolean();
}
void GUILabel::CacheAutoSize(bool value)
{
    SetMember(eUIMember::label_cache_auto_size, SValue(value));
}
bool GUILabel::AutoSize() const
{
    return GetMember(eUIMember::label_auto_size).ToBoolean();
}
void GUILabel::AutoSize(bool value)
{
    SetMember(eUIMember::label_auto_size, SValue(value));
}
Platform::Engine::TextAnchor GUILabel::Alignment() const
{
    return static_cast<Platform::Engine::TextAnchor>(GetMemberEnum(eUIMember::label_alignment));
}
void GUILabel::Alignment(Platform::Engine::TextAnchor value)
{
    SetMemberEnum(eUIMember::label_alignment, static_cast<int32_t>(value));
}

bool GUILabel::isInitializeCheck() const
{
    const Platform::Engine::Text* label = Label();
    return label != nullptr && label->GetFont() != nullptr;
}

bool GUILabel::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::font_name))
    {
        const std::string resKey = GetFontResKey(value.ToString());
        value = SValue(resKey);
        const std::string old = FontName();
        if (!old.empty() && old != resKey)
        {
            ReleaseFont();
        }
    }
    return UIElement::OnSetMember(key, value);
}

void GUILabel::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    Platform::Engine::Text* label = Label();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::label_text:
        if (label != nullptr)
        {
            label->SetText(NoBreakSpaces(TextString()));
            if (AutoSize())
            {
                FitSize();
            }
        }
        break;
    case eUIMember::font_name:
        if (!FontName().empty() && Services() != nullptr)
        {
            Services()->LoadResoure(*this, FontName());
        }
        break;
    case eUIMember::label_is_rich_text:
        if (label != nullptr)
        {
            label->SetSupportRichText(value.ToBoolean());
        }
        break;
    case eUIMember::label_alignment:
        if (label != nullptr)
        {
            label->SetAlignment(static_cast<Platform::Engine::TextAnchor>(value.ToInt32()));
        }
        break;
    case eUIMember::font_size:
        if (label != nullptr)
        {
            label->SetFontSize(value.ToInt32());
        }
        break;
    case eUIMember::label_auto_size:
        if (label != nullptr && value.ToBoolean())
        {
            FitSize();
        }
        break;
    default:
        break;
    }
}

void GUILabel::FitSize()
{
    if (const Platform::Engine::Text* label = Label())
    {
        Width(static_cast<int32_t>(std::ceil(label->PreferredWidth())));
        Height(static_cast<int32_t>(std::ceil(label->PreferredHeight())));
    }
}

void GUILabel::OnResoure(const std::string& name, const TextElementResource& resource)
{
    if (!name.empty() && name == FontName() && resource.font)
    {
        TakeFont(resource);
    }
}

void GUILabel::TakeFont(const TextElementResource& resource)
{
    Platform::Engine::Text* label = Label();
    if (label == nullptr)
    {
        return;
    }
    ReleaseFont();
    m_Font = resource;
    m_HoldsFont = true;
    label->SetFont(resource.font);
    if (label->GetFont())
    {
        AutoSize(CacheAutoSize());
        IsInitialize(true);
    }
}

void GUILabel::ReleaseFont()
{
    if (!m_HoldsFont)
    {
        return;
    }
    m_HoldsFont = false;
    const TextElementResource held = m_Font;
    m_Font = {};
    if (Services() != nullptr)
    {
        Services()->UnLoadResource(*this, held);
    }
}

void GUILabel::StoreClickedLinkName(const std::string& name)
{
    if (const auto row = FrameworkGlobalConfigDataPool::Instance().Get("UrlTextParam"))
    {
        m_UserData[row->Value] = name;
    }
}

} // namespace CorvaFramework
