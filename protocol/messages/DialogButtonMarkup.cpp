/*
 * Collects the complete buttons of a dialog text first, then cuts each one's mark-up from a copy
 * while listing its number and label. The views in a Button point into the text given to Parse,
 * which stays unchanged throughout.
 */
#include "protocol/messages/DialogButtonMarkup.h"

#include <optional>
#include <vector>

namespace NetworkProtocol
{

namespace
{

// Also the beginning of ButtonEnd, so the scan stops at a stray closing mark too; ButtonAt rejects
// it because 'E' is no digit.
constexpr std::string_view ButtonStart = "#BUTTON";
constexpr std::string_view ButtonEnd = "#BUTTONEND#";

struct Button
{
    size_t begin;
    size_t end; // one past the closing mark
    std::string_view number;
    std::string_view label;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The button whose mark-up starts at `at` (where "#BUTTON" stands); none when the number or the
// closing mark is missing. `closed` turns false when no closing mark follows at all.
std::optional<Button> ButtonAt(std::string_view text, size_t at, bool& closed)
{
    size_t pos = at + ButtonStart.size();
    const size_t numberBegin = pos;
    while (pos < text.size() && text[pos] == '-')
    {
        ++pos;
    }
    const size_t digits = pos;
    while (pos < text.size() && IsDigit(text[pos]))
    {
        ++pos;
    }
    // At least one digit and then '#' are required: "#BUTTON--7#" has the number "--7", while
    // "#BUTTON-#" is no button.
    if (pos == digits || pos >= text.size() || text[pos] != '#')
    {
        return std::nullopt;
    }
    const size_t labelBegin = pos + 1;
    const size_t close = text.find(ButtonEnd, labelBegin);
    if (close == std::string_view::npos)
    {
        // With no closing mark after this point, no later button can be complete either. Ending
        // the scan here avoids searching the rest again for each start.
        closed = false;
        return std::nullopt;
    }
    return Button{at, close + ButtonEnd.size(), text.substr(numberBegin, pos - numberBegin),
                  text.substr(labelBegin, close - labelBegin)};
}

std::vector<Button> FindButtons(std::string_view text)
{
    std::vector<Button> buttons;
    bool closed = true;
    size_t from = 0;
    while (closed)
    {
        const size_t at = text.find(ButtonStart, from);
        if (at == std::string_view::npos)
        {
            break;
        }
        if (std::optional<Button> button = ButtonAt(text, at, closed))
        {
            buttons.push_back(*button);
            from = button->end;
        }
        else
        {
            // Moves on by one character only, so a valid button inside the rejected text is still
            // found.
            from = at + 1;
        }
    }
    return buttons;
}

// Searches the old text while building the new one, so pieces that meet after a cut are not
// matched. The part must not be empty, or the search would never advance.
void RemoveAll(std::string& text, std::string_view part)
{
    std::string kept;
    kept.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, from))
    {
        kept.append(text, from, at - from);
        from = at + part.size();
    }
    kept.append(text, from, std::string::npos);
    text = std::move(kept);
}

} // namespace

DialogButtonMarkup::Result DialogButtonMarkup::Parse(std::string_view text)
{
    Result result{std::string(text), std::string()};
    for (const Button& button : FindButtons(text))
    {
        // Takes out identical copies together; a later duplicate finds nothing to remove but is
        // still listed below.
        RemoveAll(result.text, text.substr(button.begin, button.end - button.begin));
        result.buttons.append(button.number).append("_").append(button.label).append("_");
    }
    return result;
}

} // namespace NetworkProtocol
