#pragma once

// The rich-text mark-up of chat lines, tips and window texts: constructs written between "#" signs
// (links, offsets, images, faces, window display), colour, select and automatic-colour blocks, inline
// items kept in a process-wide table, the link form "<@address shown>", offset and line-height marks.
//
// Texts are UTF-8; every position (`index`) counts UTF-16 units. A position is moved, and an inner
// text or item written, only when the operation succeeds. Mark-up compares exactly and case-sensitively.
// Main thread only: the state is unguarded, as the callers (rich-text and link-text controls) are.

#include "framework/serialization/RichData.h"
#include "framework/serialization/TextParserItem.h"
#include "framework/utility/Pair.h"
#include "platform/engine/math/Color32.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace CorvaFramework
{

// Fills a record from the body of a named construct.
using TextParserAttributeToRichData = std::function<void(std::string_view body, RichData& richData)>;

// Width and height of a sprite by name, rounded to whole pixels; false when there is no such sprite.
// The GUI module registers it.
using SpriteSizeLookup = std::function<bool(const std::string& spriteName, int32_t& width, int32_t& height)>;

// The parser's class-wide state, one object that tests reset.
struct TextParserState
{
    // Handlers of the named constructs; each missing one is filled in by ParseAttribute.
    std::map<TextParserAttribute, TextParserAttributeToRichData> ParserAttributeFun;
    std::unordered_map<uint32_t, std::shared_ptr<Item>> m_Items;
    uint32_t m_NextItemId = 0;
    std::string m_Url; // inside a link: its opening "<@", address and blank
    SpriteSizeLookup m_SpriteSizeLookup;
    std::function<float()> m_LineSpacing; // the text layout's vertical spacing between lines
};

class TextParser
{
public:
    static constexpr std::string_view AttributeStart = "#";
    static constexpr std::string_view AttributeEnd = "#";
    static constexpr std::string_view COLOR_START = "#COLOR";
    static constexpr std::string_view COLOR_Split = "#";
    static constexpr std::string_view COLOR_END = "#COLOREND#";
    static constexpr std::string_view AUTOCOLOR_START = "#AUTOCOLOR";
    static constexpr std::string_view AUTOCOLOR_Split = "#";
    static constexpr std::string_view AUTOCOLOR_END = "#AUTOCOLOREND#";
    static constexpr std::string_view SELECT_START = "#SELECT#";
    static constexpr std::string_view SELECT_END = "#SELECTEND#";
    static constexpr std::string_view URL_START = "<@";
    static constexpr std::string_view URL_END = ">";

    // ---- Attribute mark-up ------------------------------------------------------------------------

    // "<K:V,K:V>" (any "<" and ">" at the ends stripped); stops at the first part that is not one
    // key and one value. None for the empty text.
    static std::optional<std::vector<Pair<std::string, std::string>>> ToKeyValue(std::string_view text);
    // The ";"-separated parts, empty ones included; none for the empty text.
    static std::optional<std::vector<std::string>> ToListValue(std::string_view text);

    // One construct at `index`; `richData` becomes a new record in every case.
    static TextParserAttribute ParseAttribute(std::string_view text, int32_t& index, std::string& realyText,
                                              RichData& richData);
    static bool ParseLink(std::string_view LinkStart, std::string_view LinkEnd, std::string_view text,
                          int32_t& index, std::string& realytext);
    // "#COLOR" colour "#" inner "#COLOREND#"; the colour is appended to `colors` when given.
    static bool ParseColor(std::string_view text, int32_t& index, std::vector<std::string>* colors,
                           std::string& realytext);
    static bool ParseSELECT(std::string_view text, int32_t& index, std::string& realytext);
    // "#AUTOCOLOR" colours "," separated "#" inner "#AUTOCOLOREND#".
    static bool ParseAutoColor(std::string_view text, int32_t& index, std::vector<std::string>* colors,
                               std::string& realytext);

    // ---- Inline items -----------------------------------------------------------------------------

    static std::shared_ptr<Item> AllocItem(eItemType type);
    static std::shared_ptr<Item> FindItem(uint32_t id);
    static bool RemoveItem(uint32_t id);

    static bool ParseImage(std::string_view text, int32_t& index, std::shared_ptr<Item>& item);
    static bool ParseImage2(std::string_view text, int32_t& index, std::shared_ptr<Item>& item);
    static bool ParseBG(std::string_view text, int32_t& index, std::shared_ptr<Item>& item);
    static bool ParseButton(std::string_view text, int32_t& index, std::shared_ptr<Item>& item);
    static bool ParseChild(std::string_view text, int32_t& index, std::shared_ptr<Item>& item);
    static bool ParseEmotion(std::string_view text, int32_t& index, std::shared_ptr<Item>& item);

    // The text with every image mark replaced by "#ITEM<ID:id,TYPE:type,W:w,H:h>#"; `items` receives
    // the items made in text order, or none when there was no image mark.
    static std::string ParseItems(std::string_view text,
                                  std::optional<std::vector<std::shared_ptr<Item>>>& items);
    // The item a placeholder at `index` refers to.
    static std::shared_ptr<Item> ParseItem(std::string_view text, int32_t& index);
    // Places the item of the placeholder at `index` at the pen (`x`, `y`) on the bottom of the line,
    // growing `lineHeight` to the item and moving the pen past it; tints it with `uc`.
    static bool ParseItem(std::string_view text, int32_t& index, float& x, float& y, float& lineHeight,
                          Platform::Engine::Color32 uc);

    // ---- Layout marks and links -------------------------------------------------------------------

    // "#HEIGHT" number "#"; a number that does not read sets `lineHeight` to 0 and answers false.
    static bool ParseLineHeight(std::string_view text, int32_t& index, float& lineHeight);
    static bool ParseLineHeight(std::string_view line, float& lineHeight);
    // "#OFFSET<X:n,Y:n>#": adds the values to `x` and `y`.
    static bool ParseOffset(std::string_view text, int32_t& index, float& x, float& y);
    static float ParseOffsetY(std::string_view text);

    // One step of the link scanner, whose state lives across calls and texts.
    static bool ParseUrl(std::string_view text, int32_t& index);
    // The address of the link covering `index`, and the link's ordinal in `urlIndex` (-1 for none).
    static std::string GetUrl(std::string_view text, int32_t index, int32_t& urlIndex);
    static std::string GetUrl(std::string_view text, int32_t index);

    // ---- State and the hooks of higher layers -----------------------------------------------------

    static TextParserState& State() noexcept;
    static void ResetState();
    static void SetSpriteSizeLookup(SpriteSizeLookup lookup);
    static void SetLineSpacingSource(std::function<float()> lineSpacing);
};

} // namespace CorvaFramework
