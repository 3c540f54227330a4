/*
 * Turns optional script texts into views and hands them to the measuring, colour, filter and
 * conversion helpers. Three of the four display lengths and the cut by length share one walk over
 * the characters, so they agree on what a character is. The clock adds the faction manager's
 * offset to the local time, and the command line is split here before it is sent as a request.
 */
#include "game/script/TextScriptAPI.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

#include "framework/gui/controls/GUIInputLength.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"
#include "framework/serialization/ColorListText.h"
#include "framework/serialization/ConvertUtility.h"
#include "framework/text/Utf16.h"
#include "framework/utility/WordFilterUtility.h"
#include "game/app/FeatureSupport.h"
#include "game/guild/FactionDataManager.h"
#include "game/world/SceneTool.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/launcher.h"

namespace CorvaGame::TextScriptAPI
{

namespace
{

// The view borrows the optional's own string, so it must not outlive the argument. A missing text
// and an empty one look the same afterwards.
std::string_view View(const std::optional<std::string>& text)
{
    return text.has_value() ? std::string_view(*text) : std::string_view();
}

// Each character of the text as the one byte of its ASCII form: itself, or "?" outside ASCII.
template <class Visit> void ForEachAsciiByte(std::string_view text, Visit visit)
{
    // The step is the decoded length, not one byte: "aé" visits 'a' at offset 0 with length 1,
    // then '?' at offset 1 with length 2.
    for (std::size_t offset = 0; offset < text.size();)
    {
        const CorvaFramework::Utf16::DecodedChar decoded = CorvaFramework::Utf16::DecodeAt(text, offset);
        // Both tests are needed: a malformed byte must become "?" whatever code point the decoder
        // reports for it.
        const bool ascii = decoded.wellFormed && decoded.codePoint < 0x80;
        visit(ascii ? static_cast<char>(decoded.codePoint) : '?', offset, decoded.byteLength);
        offset += decoded.byteLength;
    }
}

bool IsLetter(char c)
{
    // Plain ranges keep the answer independent of the C locale.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <class Wide> int32_t CountAscii(std::string_view text, Wide wide)
{
    // Summed in 64 bits and capped at the end, so a huge text gives INT32_MAX instead of
    // overflowing.
    int64_t total = 0;
    ForEachAsciiByte(text, [&](char c, std::size_t, std::size_t) { total += wide(c) ? 2 : 1; });
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

} // namespace

std::string Version()
{
    return BootConfigDataPool::Instance().GetClientVersion();
}

std::string FrameworkVersion()
{
    return "1.0.0.0";
}

std::string VersionTime()
{
    return BootConfigDataPool::Instance().GetBuildTime();
}

int32_t GetStringLength(const std::optional<std::string>& str)
{
    const std::size_t length = CorvaFramework::GUIInputLength::GetStringLength(View(str), false);
    // The cap comes before the cast; otherwise a length above INT32_MAX could turn negative.
    return static_cast<int32_t>(std::min<std::size_t>(length, INT32_MAX));
}

int32_t GetStringLengthNoDifferLetter(const std::optional<std::string>& str)
{
    // "aé1" gives 2 + 2 + 1 = 5 here and 6 under the next rule. A question mark typed in the text
    // also counts 2, as it looks the same as a replaced character.
    return CountAscii(View(str), [](char c) { return c == '?' || IsLetter(c); });
}

int32_t GetStringLengthNoDifferLetterAndNum(const std::optional<std::string>& str)
{
    return CountAscii(View(str), [](char c) { return c == '?' || IsLetter(c) || IsDigit(c); });
}

int32_t GetStringLengthCharLengthEqually(const std::optional<std::string>& str)
{
    return CountAscii(View(str), [](char) { return true; });
}

std::string GetStringCharLengthEquallyByLength(const std::optional<std::string>& str, int32_t len)
{
    const std::string_view text = View(str);
    // An odd length rounds down, so 5 allows two characters; anything below 2, negatives included,
    // allows none.
    const int64_t fits = len < 2 ? 0 : len / 2;
    int64_t taken = 0;
    std::size_t end = 0;
    ForEachAsciiByte(text,
                     [&](char, std::size_t offset, std::size_t length)
                     {
                         // The walk cannot stop early, so later characters are still visited but
                         // no longer move the end. "aéb" with len 4 stops the end at byte 3 and
                         // yields "aé".
                         if (taken < fits)
                         {
                             ++taken;
                             end = offset + length;
                         }
                     });
    return CorvaFramework::Utf16::Sanitize(text.substr(0, end));
}

Platform::Engine::Color StringToColor(const std::optional<std::string>& colorStr)
{
    return CorvaFramework::ColorListText::Parse(View(colorStr));
}

bool CheckSensitiveWord(const std::optional<std::string>& text, int32_t filterNum)
{
    return WordFilterUtility::CheckSensitiveWord(View(text), filterNum);
}

std::string FilterWordsWithChar(const std::optional<std::string>& sourceText, char16_t replaceChar,
                                int32_t filterNum, const std::optional<std::string>& numReplace)
{
    // Unlike the other texts, a missing replacement stays missing, so the filter can tell it from
    // an empty one.
    const std::optional<std::string_view> replace =
        numReplace.has_value() ? std::optional<std::string_view>(*numReplace) : std::nullopt;
    return WordFilterUtility::FilterWordsWithChar(View(sourceText), replaceChar, filterNum, replace);
}

uint64_t GetSerTimeByNetTime()
{
    // The offset is widened before the addition and the cast to unsigned comes last, so a negative
    // offset lowers the clock: 1000 and -5 give 995.
    return static_cast<uint64_t>(SceneTool::GetTickCount() +
                                 int64_t{FactionDataManager::Instance().m_timeInternal});
}

int32_t GetMillisecond()
{
    return SceneTool::GetMillisecond();
}

uint64_t Str2uLong(const std::optional<std::string>& str)
{
    return CorvaFramework::ConvertUtility::Str2uLong(View(str));
}

std::string uLong2Str(uint64_t value)
{
    return CorvaFramework::ConvertUtility::uLong2Str(value);
}

void GMCommandReq(const std::optional<std::string>& cmd)
{
    const std::string_view line = View(cmd);
    if (!line.starts_with('@'))
    {
        return;
    }
    // Only the first space divides: "@add 5 10" has it at index 4, giving the name "add" and the
    // parameter "5 10". Without a space the whole rest is the name and the parameter is empty; "@"
    // alone still sends a request, with an empty name.
    const std::size_t space = line.find(' ');
    auto request = NetworkProtocol::GMCommandReq::Create();
    request->cmd = std::string(space == std::string_view::npos ? line.substr(1) : line.substr(1, space - 1));
    request->param = space == std::string_view::npos ? std::string() : std::string(line.substr(space + 1));
    FeatureSupport::Send(request);
}

} // namespace CorvaGame::TextScriptAPI
