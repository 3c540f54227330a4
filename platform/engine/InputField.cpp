#include "platform/engine/InputField.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/detail/Utf8.h"

#include <algorithm>

namespace Platform::Engine
{

namespace
{

// UTF-16 units of the text, and the longest beginning of at most `limit` units.
std::size_t Units(std::string_view text, std::size_t limit, std::size_t* cutBytes = nullptr)
{
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t next = at;
        const std::size_t width = detail::Utf16Units(detail::DecodeUtf8(text, next));
        if (units + width > limit)
        {
            break;
        }
        units += width;
        at = next;
    }
    if (cutBytes != nullptr)
    {
        *cutBytes = at;
    }
    return units;
}

// The text without its last character.
void DropLastCharacter(std::string& text)
{
    std::size_t at = 0;
    std::size_t last = 0;
    while (at < text.size())
    {
        last = at;
        detail::DecodeUtf8(text, at);
    }
    text.resize(last);
}

} // namespace

void InputField::SetText(std::string text)
{
    if (m_characterLimit > 0)
    {
        std::size_t cut = 0;
        Units(text, static_cast<std::size_t>(m_characterLimit), &cut);
        text.resize(cut);
    }
    if (text == m_text)
    {
        return;
    }
    m_text = std::move(text);
    m_caret = static_cast<int>(Units(m_text, m_text.size()));
    UpdateLabel();
    const std::string changed = m_text;
    onValueChanged(changed);
}

void InputField::SetCharacterLimit(int limit)
{
    m_characterLimit = std::max(limit, 0);
    SetText(m_text);
}

void InputField::SetContentType(ContentType type)
{
    m_contentType = type;
    UpdateLabel();
}

void InputField::SetInputType(InputType type)
{
    m_inputType = type;
    UpdateLabel();
}

bool InputField::IsPassword() const noexcept
{
    return m_inputType == InputType::Password || m_contentType == ContentType::Password ||
           m_contentType == ContentType::Pin;
}

void InputField::SetTextComponent(Text* text)
{
    m_textComponent = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    m_placeholder = placeholder;
    UpdateLabel();
}

void InputField::ActivateInputField()
{
    if (!IsInteractable())
    {
        return;
    }
    if (EventSystem::Current().CurrentSelectedGameObject() != &GetSceneObject())
    {
        // Selecting starts the editing.
        Select();
        return;
    }
    if (!m_focused)
    {
        m_focused = true;
        m_textAtActivation = m_text;
        MoveTextEnd();
    }
}

void InputField::DeactivateInputField()
{
    if (!m_focused)
    {
        return;
    }
    m_focused = false;
    const std::string ended = m_text;
    onEndEdit(ended);
}

void InputField::MoveTextEnd()
{
    m_caret = static_cast<int>(Units(m_text, m_text.size()));
}

void InputField::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerButton::Left)
    {
        ActivateInputField();
    }
}

void InputField::OnSelect(BaseEventData& eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData)
{
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& /*eventData*/)
{
    if (m_focused && IsInteractable())
    {
        Type(Input::InputString());
    }
}

void InputField::OnSubmit(BaseEventData& /*eventData*/)
{
    if (m_focused)
    {
        DeactivateInputField();
    }
    else
    {
        ActivateInputField();
    }
}

void InputField::OnCancel(BaseEventData& /*eventData*/)
{
    if (m_focused)
    {
        SetText(m_textAtActivation);
        DeactivateInputField();
    }
}

void InputField::OnDisable()
{
    DeactivateInputField();
}

void InputField::Type(std::string_view typed)
{
    std::string text = m_text;
    for (std::size_t i = 0; i < typed.size(); ++i)
    {
        const char c = typed[i];
        if (c == '\b')
        {
            DropLastCharacter(text);
        }
        else if (c == '\n' || c == '\r')
        {
            if (m_lineType == LineType::MultiLineNewline)
            {
                text.push_back('\n');
                continue;
            }
            SetText(std::move(text));
            DeactivateInputField();
            return;
        }
        else
        {
            text.push_back(c);
        }
    }
    SetText(std::move(text));
}

void InputField::UpdateLabel()
{
    if (Text* label = m_textComponent.Get())
    {
        label->SetText(IsPassword() ? std::string(Units(m_text, m_text.size()), '*') : m_text);
    }
    if (Graphic* placeholder = m_placeholder.Get())
    {
        placeholder->SetEnabled(m_text.empty());
    }
}

void InputField::DumpState(ComponentDump& out) const
{
    Selectable::DumpState(out);
    if (IsPassword())
    {
        out.Secret("text", m_text);
    }
    else
    {
        out.Text("text", m_text);
    }
    if (m_focused)
    {
        out.Value("focused", true);
    }
}

} // namespace Platform::Engine
