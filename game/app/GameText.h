#pragma once
// The game's display texts by language-table id, filled with arguments ({0}, {1}, ...). Without a row
// the id itself, in decimal, is the text.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Format.h"

namespace CorvaGame
{

class GameText
{
public:
    using Args = std::vector<Platform::Runtime::FormatArg>;

    static std::string String(int32_t id);
    // A malformed text is logged and answered as it is.
    static std::string String(int32_t id, const Args& args);

    GameText() = delete;
};

// The same, with a readable default text at the call site that is not used.
class GameTextLang
{
public:
    static std::string GString(const std::string& str, int32_t id);
    static std::string GString(const std::string& str, int32_t id, const GameText::Args& args);

    GameTextLang() = delete;
};

} // namespace CorvaGame
