#pragma once
// The framework's own texts, looked up by number in the framework language table and filled with
// arguments (placeholders {0}, {1}, ...). Without a row the number itself is the text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Format.h"

namespace CorvaFramework
{

class FrameworkText
{
public:
    using Args = std::vector<Platform::Runtime::FormatArg>;

    static std::string String(int32_t id);
    // A malformed text is logged and answered as it is. Framework code asks here for the texts of its
    // own boxes and lines (a connection failure among them), where a thrown format error would cut
    // that path short over one bad settings row; the script face (FString) keeps the script rule and
    // raises the failure as a script error.
    static std::string String(int32_t id, const Args& args);
    template <class A0, class... A> static std::string String(int32_t id, const A0& a0, const A&... rest)
    {
        return String(id, Args{Platform::Runtime::FormatArg(a0), Platform::Runtime::FormatArg(rest)...});
    }

    // The framework language table: the text of an id, none without a row. The table layer installs it.
    static void SetLookup(std::function<std::optional<std::string>(int32_t id)> lookup);

    FrameworkText() = delete;
};

// The same texts, with the source-language text kept beside the id for the reader of the calling code.
class FrameworkTextLang
{
public:
    static std::string FString(const std::string& sourceText, int32_t id);
    static std::string FString(const std::string& sourceText, int32_t id, const FrameworkText::Args& args);

    FrameworkTextLang() = delete;
};

} // namespace CorvaFramework
