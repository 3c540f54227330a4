/*
 * Finds a language-table row by id and returns its text, as it stands or with the arguments filled
 * in. GameTextLang forwards to the same two lookups and ignores its text parameter.
 */
#include "game/app/GameText.h"

#include <span>

#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "platform/runtime/FormatException.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

std::string GameText::String(int32_t id)
{
    // Nothing is formatted here, so a placeholder such as {0} stays in the returned text.
    if (const auto row = GameLangDataPool::Instance().Get(id))
    {
        return row->Text;
    }
    return std::to_string(id);
}

std::string GameText::String(int32_t id, const Args& args)
{
    const auto row = GameLangDataPool::Instance().Get(id);
    if (!row)
    {
        return std::to_string(id);
    }
    // Only a format error is turned into the raw text; other exceptions reach the caller.
    try
    {
        return Platform::Runtime::Format(row->Text, std::span<const Platform::Runtime::FormatArg>(args));
    }
    catch (const Platform::Runtime::FormatException& e)
    {
        // A table text: scripts may ask for it every frame, so the line is bounded.
        static CorvaFramework::ReceivedValueLine s_badText;
        s_badText.Error("GameText {0} : {1}", id, CorvaFramework::LogSafeText(e.what()));
        return row->Text;
    }
}

std::string GameTextLang::GString(const std::string& /*str*/, int32_t id)
{
    return GameText::String(id);
}

std::string GameTextLang::GString(const std::string& /*str*/, int32_t id, const GameText::Args& args)
{
    return GameText::String(id, args);
}

} // namespace CorvaGame
