#pragma once

// What one construct of the rich-text mark-up holds: its kind and the values written in it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CorvaFramework
{

class RichTextData; // the rich-text control's parsed text node

enum class TextParserAttribute : int32_t
{
    None = -1,
    LINK = 0,
    UILINK = 1,
    NPCLINK = 2,
    OFFSET = 3,
    POS = 4,
    IMAGE = 5,
    ITEMLINK = 6,
    NAMELINK = 7,
    SHOWUI = 8,
    FONTDISTANCE = 9,
    FACE = 10,
    AttributeTotal = 11, // count of the named constructs
    COLOR = 11,
    SELECT = 12,
    AUTOCOLOR = 13,
    Total = 14,
};

// A new record has every text and list absent and every optional value empty.
struct RichData
{
    std::optional<std::string> WND;                // UILINK: window to open
    std::optional<std::vector<std::string>> PARAM; // UILINK: its parameters
    std::optional<std::string> MAP;                // LINK: target map
    std::optional<float> X;                        // LINK target, OFFSET, POS
    std::optional<float> Y;
    std::optional<std::string> STR;       // the shown text of links and SHOWUI
    std::optional<uint64_t> ID;           // IMAGE, FACE
    std::optional<uint64_t> NPCID;        // NPCLINK
    std::optional<int32_t> ITEMID;        // ITEMLINK
    std::optional<std::string> UIWndName; // SHOWUI: window to show
    std::optional<int32_t> UIIndex;       // SHOWUI: index in it
    std::optional<float> DISX;            // FONTDISTANCE
    std::optional<std::string> LinkSTR;   // whole body of links and SHOWUI; the inner text of blocks
    std::optional<std::vector<std::string>> COLORS; // COLOR: the colour text
    bool SELECT = false;                            // SELECT and AUTOCOLOR
    std::optional<std::vector<std::string>> AUTOCOLORS;
    std::shared_ptr<RichTextData> content; // set by the rich-text control, never by the parser
};

} // namespace CorvaFramework
