#include "game/chat/ChatMarkup.h"

#include <algorithm>
#include <array>

#include "framework/log/CDebug.h"
#include "framework/text/Utf16.h"
#include "game/chat/ChatDataManager.h"

namespace CorvaGame::ChatMarkup
{

namespace
{

constexpr std::string_view OpenBracket = "\xE3\x80\x90";  // 【
constexpr std::string_view CloseBracket = "\xE3\x80\x91"; // 】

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
    return "#FACE<X:" + std::to_string(bag) + ",Y:" + std::to_string(icon) + ">#";
}

std::string ItemLink(const SendItemInfo& info)
{
    return "#ITEMLINK<STR:【" + info.name + "】,OWERGUID:" + info.ownerGuid + ",ITEMGUID:" + info.itemGuid +
           ",ITEMGRADE:" + std::to_string(info.type) + ">#";
}

std::string PlayerLink(const std::string& name)
{
    return "#UILINK<WND:playerName,STR:" + name + ">#";
}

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
        if (close == std::string_view::npos)
        {
            break;
        }
        const size_t nextOpen = text.find(OpenBracket, bodyStart);
        if (nextOpen == std::string_view::npos || nextOpen > close)
        {
            if (IsItemTokenBody(text.substr(bodyStart, close - bodyStart)))
            {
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

namespace
{

bool IsLiveKind(std::string_view kind, std::string_view body)
{
    if (kind == "FACE" || kind == "ITEMLINK" || kind == "RECORDLINK")
    {
        return true;
    }
    if (kind != "UILINK")
    {
        // Marks that are no links (colours, offsets, images) are left to the rich text.
        static constexpr std::array<std::string_view, 6> Links = {"LINK",      "NPCLINK",     "NAMELINK",
                                                                  "SHOWUI",    "SKILLLINK",   "INVCODESTART"};
        return std::find(Links.begin(), Links.end(), kind) == Links.end();
    }
    if (!body.starts_with("WND:"))
    {
        return false;
    }
    const std::string_view window = body.substr(4, body.find(',') == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : body.find(',') - 4);
    return window == "playerName" || window == "申请入队";
}

// The shown text of a link: its STR piece, else nothing.
std::string ShownText(std::string_view body)
{
    const size_t str = body.find("STR:");
    if (str == std::string_view::npos)
    {
        return {};
    }
    const std::string_view rest = body.substr(str + 4);
    return std::string(rest.substr(0, rest.find(',')));
}

} // namespace

std::string KeepChatLinks(const std::string& text)
{
    std::string out;
    size_t copied = 0;
    for (size_t hash = text.find('#'); hash != std::string::npos; hash = text.find('#', hash + 1))
    {
        size_t at = hash + 1;
        while (at < text.size() && text[at] >= 'A' && text[at] <= 'Z')
        {
            ++at;
        }
        if (at == hash + 1 || at >= text.size() || text[at] != '<')
        {
            continue;
        }
        const size_t end = text.find(">#", at);
        if (end == std::string::npos)
        {
            break;
        }
        const std::string_view kind(text.data() + hash + 1, at - hash - 1);
        const std::string_view body(text.data() + at + 1, end - at - 1);
        if (IsLiveKind(kind, body))
        {
            hash = end + 1;
            continue;
        }
        CorvaFramework::CDebug::Log("ChatDataManager: a {0} link in a player's line is shown as text", std::string(kind));
        out.append(text, copied, hash - copied).append(ShownText(body));
        copied = end + 2;
        hash = end + 1;
    }
    if (copied == 0)
    {
        return text;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

} // namespace CorvaGame::ChatMarkup
