/*
 * Recognises bracketed item tokens in a line and delegates the writing of emoji, item and player
 * mark-up to PlayerTextGate. FindItemTokens pairs the brackets and passes the text between them to
 * IsItemTokenBody, which reduces it to a short string of run letters and looks that up in Shapes.
 * Offsets and lengths count UTF-8 bytes, not characters.
 */
#include "game/chat/ChatMarkup.h"

#include <algorithm>
#include <array>

#include "framework/text/Utf16.h"
#include "game/app/PlayerTextGate.h"
#include "game/chat/ChatDataManager.h"

namespace CorvaGame::ChatMarkup
{

namespace
{

constexpr std::string_view OpenBracket = "\xE3\x80\x90";  // 【
constexpr std::string_view CloseBracket = "\xE3\x80\x91"; // 】

// The values are the letters Shapes is written in, so a changed value needs the same change there.
enum class Piece : char
{
    Ideographs = 'I',
    Digits = 'D',
    Dot = '.',
    Slash = '/',
};

// The shapes as runs: ideograph and digit runs, each dot and slash on its own.
constexpr std::array<std::string_view, 6> Shapes = {"ID", "DI", "I", "//I", "I.I", "DI.I"};

} // namespace

std::string EmojiCode(unsigned bag, unsigned long long icon)
{
    return PlayerTextGate::EmojiCode(bag, icon);
}

std::string ItemLink(const SendItemInfo& info)
{
    return PlayerTextGate::ItemLink(info.name, info.ownerGuid, info.itemGuid, info.type);
}

std::string PlayerLink(const std::string& name)
{
    return PlayerTextGate::PlayerLink(name);
}

// The text "12级" reduces to "DI" and matches, while "级12级" reduces to "IDI" and does not. An empty
// body leaves no runs and is refused.
bool IsItemTokenBody(std::string_view body)
{
    std::string runs;
    for (size_t at = 0; at < body.size();)
    {
        const auto decoded = CorvaFramework::Utf16::DecodeAt(body, at);
        if (!decoded.wellFormed || decoded.byteLength == 0)
        {
            return false;
        }
        at += decoded.byteLength;
        const char32_t c = decoded.codePoint;
        Piece piece;
        if (c >= U'\u4e00' && c <= U'\u9fa5')
            piece = Piece::Ideographs;
        else if (c >= U'0' && c <= U'9')
            piece = Piece::Digits;
        else if (c == U'\u00b7')
            piece = Piece::Dot;
        else if (c == U'/')
            piece = Piece::Slash;
        else
            return false;
        const char kind = static_cast<char>(piece);
        const bool run = piece == Piece::Ideographs || piece == Piece::Digits;
        // A run adds its letter once however long it is; dots and slashes add one each, which is
        // how "//I" demands exactly two slashes.
        if (!(run && !runs.empty() && runs.back() == kind))
        {
            runs.push_back(kind);
        }
    }
    return std::find(Shapes.begin(), Shapes.end(), std::string_view(runs)) != Shapes.end();
}

std::vector<TokenMatch> FindItemTokens(std::string_view text)
{
    // No shape holds a bracket, so a token runs from an opening bracket to the first closing one and
    // tokens never overlap.
    std::vector<TokenMatch> matches;
    size_t close = 0;
    for (size_t open = text.find(OpenBracket); open != std::string_view::npos;)
    {
        const size_t bodyStart = open + OpenBracket.size();
        // Kept across a run of opening brackets, so that each byte is searched once.
        if (close < bodyStart)
        {
            close = text.find(CloseBracket, bodyStart);
        }
        // With no closing bracket left, no later opening one can be completed either.
        if (close == std::string_view::npos)
        {
            break;
        }
        const size_t nextOpen = text.find(OpenBracket, bodyStart);
        if (nextOpen == std::string_view::npos || nextOpen > close)
        {
            if (IsItemTokenBody(text.substr(bodyStart, close - bodyStart)))
            {
                // In "【【刀】" the first bracket is passed over for the second at byte 3; close is 9,
                // so the match is start 3, length 9.
                matches.push_back({open, close + CloseBracket.size() - open});
            }
            open = text.find(OpenBracket, close + CloseBracket.size());
        }
        else
        {
            open = nextOpen;
        }
    }
    return matches;
}

} // namespace CorvaGame::ChatMarkup
