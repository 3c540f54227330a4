#pragma once

#include "platform/engine/EventHandlers.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/Text.h"
#include "platform/runtime/Event.h"

#include <string>

namespace Platform::Engine
{

// A text entry: selecting it starts editing (it is focused), typed text (Input::InputString, '\b' deletes
// the last character) goes into its text while it is selected and focused, and editing ends on deselect,
// on submit or a line break in a single line, and on cancel (which restores the text editing began
// with). Its text component shows the text (a password as one '*' per character), its placeholder only
// while the text is empty. The text is cut to the character limit (UTF-16 units, never inside a
// character). Dumps mask a password.
class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public ISubmitHandler,
                   public ICancelHandler
{
public:
    enum class ContentType : int
    {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class InputType : int
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2,
    };
    enum class LineType : int
    {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2,
    };

    const std::string& GetText() const noexcept { return m_text; }
    // Cut to the limit; onValueChanged hears a change.
    void SetText(std::string text);
    // 0: no limit; negative values count as 0.
    int CharacterLimit() const noexcept { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const noexcept { return m_contentType; }
    void SetContentType(ContentType type);
    InputType GetInputType() const noexcept { return m_inputType; }
    void SetInputType(InputType type);
    LineType GetLineType() const noexcept { return m_lineType; }
    void SetLineType(LineType type) noexcept { m_lineType = type; }
    // A password or pin: shown and dumped masked.
    bool IsPassword() const noexcept;

    Text* TextComponent() const noexcept { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const noexcept { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const noexcept { return m_focused; }
    // Selects the field and starts editing.
    void ActivateInputField();
    // Ends editing (onEndEdit) when it is going on.
    void DeactivateInputField();
    // The caret, in UTF-16 units; typing appends, so it follows the end.
    int CaretPosition() const noexcept { return m_caret; }
    void MoveTextEnd();

    Runtime::Event<const std::string&> onValueChanged;
    Runtime::Event<const std::string&> onEndEdit;

    // A press also starts editing again on a field that is still selected.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

    void DumpState(ComponentDump& out) const override;

protected:
    void OnDisable() override;

private:
    void Type(std::string_view typed);
    void UpdateLabel();

    std::string m_text;
    std::string m_textAtActivation;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    InputType m_inputType = InputType::Standard;
    LineType m_lineType = LineType::SingleLine;
    ObjectRef<Text> m_textComponent;
    ObjectRef<Graphic> m_placeholder;
    bool m_focused = false;
    int m_caret = 0;
};

} // namespace Platform::Engine
