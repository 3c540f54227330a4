#pragma once
// The button mark-up of a server message dialog: "#BUTTON<number>#<label>#BUTTONEND#", the number
// being any run of '-' then at least one digit, the label the shortest text (line ends included)
// up to the first "#BUTTONEND#". Scanned by hand in one pass, so a long text costs linear time.

#include <string>
#include <string_view>

namespace NetworkProtocol
{

class DialogButtonMarkup
{
public:
    struct Result
    {
        std::string text;    // the dialog text with every button's mark-up removed
        std::string buttons; // "<number>_<label>_" for each button, in order of appearance
    };

    static Result Parse(std::string_view text);
};

} // namespace NetworkProtocol
