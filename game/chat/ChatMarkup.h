#pragma once
// The chat's mark-up: emoji codes, item and player links and the bracketed item tokens a link may
// replace. A line from another player goes through PlayerTextGate (game/app) instead.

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
// The name's mark-up escaped (PlayerTextGate::PlayerLink); window scripts write a sender's link with it.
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

} // namespace ChatMarkup

} // namespace CorvaGame
