/*
 * Turns a text id into a string through one installed lookup function, and fills placeholders when
 * arguments are given. A missing lookup and a missing row end the same way, with the id in
 * decimal, so callers get a string in both cases.
 */
#include "framework/kernel/FrameworkText.h"

#include <span>

#include "framework/base/ClassState.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "platform/runtime/FormatException.h"

namespace CorvaFramework
{

namespace
{
std::function<std::optional<std::string>(int32_t)>& Lookup()
{
    static auto* lookup = []
    {
        static std::function<std::optional<std::string>(int32_t)> l;
        // Registered once, during the static's initialisation. After this reset, ids come back as
        // numbers until SetLookup is called again.
        ClassState::Register([] { l = nullptr; });
        return &l;
    }();
    return *lookup;
}

std::optional<std::string> Text(int32_t id)
{
    // An empty std::function would throw when called, hence the test first.
    return Lookup() ? Lookup()(id) : std::nullopt;
}
} // namespace

void FrameworkText::SetLookup(std::function<std::optional<std::string>(int32_t id)> lookup)
{
    Lookup() = std::move(lookup);
}

std::string FrameworkText::String(int32_t id)
{
    std::optional<std::string> text = Text(id);
    return text ? std::move(*text) : std::to_string(id);
}

std::string FrameworkText::String(int32_t id, const Args& args)
{
    std::optional<std::string> text = Text(id);
    if (!text)
    {
        return std::to_string(id);
    }
    try
    {
        return Platform::Runtime::Format(*text, std::span<const Platform::Runtime::FormatArg>(args));
    }
    catch (const Platform::Runtime::FormatException& e)
    {
        // A language text from a settings file: callers may ask for it every frame, so the line is bounded.
        static ReceivedValueLine s_badText;
        s_badText.Error("FrameworkText {0} : {1}", id, LogSafeText(e.what()));
        // The caller gets the text with its placeholders unfilled, for example "{0" stays "{0".
        return std::move(*text);
    }
}

std::string FrameworkTextLang::FString(const std::string&, int32_t id)
{
    // The source text is not used, even as a fallback: id 12 without a row gives "12".
    return FrameworkText::String(id);
}

std::string FrameworkTextLang::FString(const std::string&, int32_t id, const FrameworkText::Args& args)
{
    return FrameworkText::String(id, args);
}

} // namespace CorvaFramework
