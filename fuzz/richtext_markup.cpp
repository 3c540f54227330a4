// Rich-text mark-up from chat lines and window texts: every parse operation at every position of an
// arbitrary text, checking that positions only move forward and stay inside the text.
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/TextParser.h"
#include "framework/text/Utf16.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace CorvaFramework;

namespace
{
// Whole-text scans at each position make a walk quadratic; chat lines are far shorter than this.
constexpr size_t MaxInput = 768;

void Check(bool condition)
{
    if (!condition)
    {
        std::abort();
    }
}

// Runs one parse step from `start`; a step that succeeds moves forward inside the text, one that
// fails leaves the position.
template <class Step> void CheckStep(int32_t start, int32_t length, Step&& step)
{
    int32_t index = start;
    const bool moved = step(index);
    Check(moved ? (index > start && index <= length) : index == start);
}

void WalkConstructs(std::string_view text, int depth)
{
    const auto length = static_cast<int32_t>(Utf16::Length(text));
    for (int32_t i = 0; i <= length;)
    {
        int32_t index = i;
        std::string inner;
        RichData rich;
        const TextParserAttribute kind = TextParser::ParseAttribute(text, index, inner, rich);
        Check(kind != TextParserAttribute::None ? (index > i && index <= length) : index == i);
        if (kind == TextParserAttribute::None)
        {
            ++i;
            continue;
        }
        Check(Utf16::Length(inner) < static_cast<size_t>(index - i));
        if (depth < 2 && (kind == TextParserAttribute::COLOR || rich.SELECT))
        {
            WalkConstructs(inner, depth + 1); // the rich-text control parses block contents again
        }
        i = index;
    }
}

void WalkLayoutMarks(std::string_view text)
{
    const auto length = static_cast<int32_t>(Utf16::Length(text));
    float x = 0, y = 0, lineHeight = 16;
    for (int32_t i = 0; i <= length; ++i)
    {
        std::shared_ptr<Item> item;
        CheckStep(i, length, [&](int32_t& index) { return TextParser::ParseImage(text, index, item); });
        CheckStep(i, length, [&](int32_t& index) { return TextParser::ParseImage2(text, index, item); });
        CheckStep(i, length, [&](int32_t& index) { return TextParser::ParseBG(text, index, item); });
        CheckStep(i, length, [&](int32_t& index) { return TextParser::ParseButton(text, index, item); });
        CheckStep(i, length, [&](int32_t& index) { return TextParser::ParseChild(text, index, item); });
        CheckStep(i, length,
                  [&](int32_t& index) {
                      return TextParser::ParseItem(text, index, x, y, lineHeight,
                                                   Platform::Engine::Color32{1, 2, 3, 4});
                  });
        CheckStep(i, length,
                  [&](int32_t& index) { return TextParser::ParseLineHeight(text, index, lineHeight); });
        CheckStep(i, length, [&](int32_t& index) { return TextParser::ParseOffset(text, index, x, y); });
        CheckStep(i, length, [&](int32_t& index) { return TextParser::ParseUrl(text, index); });
        int32_t urlIndex = 0;
        const std::string url = TextParser::GetUrl(text, i, urlIndex);
        Check(urlIndex >= -1 && (urlIndex >= 0 || url.empty()));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxInput)
    {
        return 0;
    }
    TextParser::ResetState();
    TextParser::SetSpriteSizeLookup(
        [](const std::string& name, int32_t& w, int32_t& h)
        {
            w = static_cast<int32_t>(name.size());
            h = 12;
            return name.size() < 3;
        });
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    WalkConstructs(text, 0);
    WalkLayoutMarks(text);

    std::optional<std::vector<std::shared_ptr<Item>>> items;
    const std::string replaced = TextParser::ParseItems(text, items);
    Check(items.has_value() == (replaced != text));
    WalkLayoutMarks(replaced);

    (void)TextParser::ParseOffsetY(text);
    (void)TextParser::ToKeyValue(text);
    (void)TextParser::ToListValue(text);
    const std::vector<std::string> tags = {"red", "b", ""};
    Check(!StringParseUtility::ParseSymbol(text, tags).empty());
    TextParser::ResetState();
    return 0;
}
