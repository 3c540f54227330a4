#pragma once
// The chat's mark-up: emoji codes, item and player links, the bracketed item tokens a link may replace,
// and the links a line from another player may keep.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaGame
{

struct SendItemInfo;

// Pieces of the text between the separators; empty pieces dropped when asked.
std::vector<std::string> ChatSplit(std::string_view text, std::string_view separator, bool dropEmpty);

namespace ChatMarkup
{

// "#FACE<X:bag,Y:icon>#".
std::string EmojiCode(unsigned bag, unsigned long long icon);
std::string ItemLink(const SendItemInfo& info);
std::string PlayerLink(const std::string& name);

// A bracketed item name of one of the six shapes (ideographs and digits, ideographs, "//" then
// ideographs, ideographs around a middle dot, digits before those), brackets included.
struct TokenMatch
{
    size_t start = 0;
    size_t length = 0;
};
std::vector<TokenMatch> FindItemTokens(std::string_view text);
// True when the text between the brackets has one of the shapes.
bool IsItemTokenBody(std::string_view body);

// The text with every link mark the chat does not write (other windows, NPC, skill and other links)
// replaced by its shown text: only emoji codes, item and record links and the player-name and
// team-application window links stay live.
std::string KeepChatLinks(const std::string& text);

} // namespace ChatMarkup

} // namespace CorvaGame
