// Rich-text mark-up from chat lines and window texts: every parse operation at every position of an
// arbitrary text, checking that positions only move forward and stay inside the text.
#include "framework/richtext/Gb2312Encoding.h"
#include "framework/richtext/RichText.h"
#include "framework/richtext/RichTextData.h"
#include "framework/richtext/UrlText.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/TextParser.h"
#include "framework/text/Utf16.h"
#include "platform/engine/Font.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;

namespace
{
// Whole-text scans at each position make a walk quadratic; chat lines are far shorter than this.
constexpr size_t MaxInput = 768;

// Unlike assert, this still fires when NDEBUG is defined.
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
    // The step works on a copy, so the caller's position stays put and several parsers can be
    // tried from the same place.
    int32_t index = start;
    const bool moved = step(index);
    Check(moved ? (index > start && index <= length) : index == start);
}

// Positions and lengths are in UTF-16 units, not bytes of the text. A parsed construct is skipped
// as a whole; where nothing parses, the walk moves on by one unit.
void WalkConstructs(std::string_view text, int depth)
{
    const auto length = static_cast<int32_t>(Utf16::Length(text));
    // The end position is tried too, so even an empty text gets one round. Only None can pass
    // there, since no index is both past the end and within the length.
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
        // The inner text must be strictly shorter than its construct: one reaching from 3 to 10
        // spans 7 units and may hold at most 6.
        Check(Utf16::Length(inner) < static_cast<size_t>(index - i));
        if (depth < 2 && (kind == TextParserAttribute::COLOR || rich.SELECT))
        {
            WalkConstructs(inner, depth + 1); // the rich-text control parses block contents again
        }
        i = index;
    }
}

// Unlike WalkConstructs, this advances by one unit whatever parses, so each parser also starts in
// the middle of marks. The x, y and lineHeight variables live outside the loop, so a value a
// parser writes there is carried to later positions.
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
        // An index of -1 is accepted only with an empty url; anything lower aborts.
        Check(urlIndex >= -1 && (urlIndex >= 0 || url.empty()));
    }
}
// Sprites named by one or two characters exist, in two atlases, animated over four frames.
class FuzzSprites : public RichTextSprites
{
public:
    // Mutable because the const lookup fills it. There is one slot for all names, so the next
    // successful FindSprite overwrites what an earlier returned pointer shows.
    mutable SpriteData sprite;
    const SpriteData* FindSprite(std::string_view name) const override
    {
        // The limit counts bytes: one three-byte UTF-8 character fits, two of them (6 bytes) do
        // not.
        if (name.empty() || name.size() > 5)
        {
            return nullptr;
        }
        // The last byte picks the atlas: a name ending in 'b' (98) gets key 0, one ending in 'a'
        // (97) gets key 1.
        sprite.atlasKey = static_cast<int32_t>(name.back() % 2);
        sprite.rect = {0, 0, static_cast<float>(name.size() * 7), 12};
        return &sprite;
    }
    bool FindAtlasSize(int32_t key, int32_t& w, int32_t& h) const override
    {
        // Any key but 0 still answers true with a size of 0 by 0, so callers also meet an atlas
        // that exists but has no area.
        w = h = key == 0 ? 128 : 0;
        return true;
    }
    std::optional<Animation> FindAnimation(int32_t) const override { return Animation{4, 0, 1}; }
};

// The rewriting stages, the mesh walk, clicks and animation; ranges never point before the text.
void WalkRichText(std::string_view text)
{
    static const Platform::Engine::Font font("fuzz");
    // Declared before rich, which is given its address, so it is destroyed after it.
    FuzzSprites sprites;
    RichText rich;
    rich.SetSpriteSource(&sprites);
    // A fixed answer in place of a random one keeps a replayed input on the same path.
    rich.SetRandom([](int32_t n) { return n - 1; });
    rich.SetPlayerText(text);
    for (const auto& link : rich.GetAllUrlInfo())
    {
        // A link's end may lie one before its start, but no further: start 5 allows end 4 and not
        // 3.
        Check(link.endIndex >= link.startIndex - 1);
    }
    Platform::Engine::TextGenerator generator;
    Platform::Engine::TextGenerationSettings settings;
    settings.font = &font;
    settings.generationExtents = {120.0f, 0.0f};
    generator.Populate(rich.GetOutputTextValue(), settings);
    rich.BuildMesh(generator, 1.0f, settings.fontSize);
    // Vertices come in groups of four, one group per quad, so a remainder means a partly written
    // quad.
    Check(rich.m_TempAllVerts.size() % 4 == 0);
    rich.SetUrlColor(0, 1, 2, 3, 4);
    // Built a second time so that the mesh walk also runs after a link colour has been set.
    rich.BuildMesh(generator, 1.0f, settings.fontSize);
    (void)rich.OnPointerClick({1.0f, -1.0f});
    for (int step = 0; step < 5; ++step)
    {
        (void)rich.DrawSpriteAnimation(0.1f);
    }
    // Clearing the text must also drop the sprite records gathered from the previous one.
    rich.SetText("");
    Check(rich.emojiDic.empty() && rich.emojiInfoDic.empty());

    UrlText url;
    url.SetVerticesDirty(text);
    generator.Populate(url.OutputText(), settings);
    url.OnPopulateMesh(generator, 1.0f, settings.fontSize);
    (void)url.OnPointerClick({1.0f, -1.0f});

    const std::shared_ptr<RichTextData> tree = RichTextData::Create(text);
    (void)tree->ToString();

    const std::vector<uint8_t> bytes(text.begin(), text.end());
    // One slot per byte is enough, as a decoded character takes at least one byte; the returned
    // count is held to the same bound.
    std::vector<char16_t> chars(bytes.size());
    Check(Gb2312Encoding::GetChars(bytes, 0, static_cast<int>(bytes.size()), chars, 0) <=
          static_cast<int>(bytes.size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxInput)
    {
        return 0;
    }
    // The parser's state is static and outlives a call, so it is reset before and after each
    // input; otherwise a result could depend on the inputs run earlier.
    TextParser::ResetState();
    TextParser::SetSpriteSizeLookup(
        [](const std::string& name, int32_t& w, int32_t& h)
        {
            // Both sizes are written even when the lookup answers false, which it does for names
            // of three bytes or more.
            w = static_cast<int32_t>(name.size());
            h = 12;
            return name.size() < 3;
        });
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    WalkConstructs(text, 0);
    WalkLayoutMarks(text);

    std::optional<std::vector<std::shared_ptr<Item>>> items;
    const std::string replaced = TextParser::ParseItems(text, items);
    // The item list must be set exactly when the text was rewritten: a list with unchanged text
    // aborts, and so does changed text without a list.
    Check(items.has_value() == (replaced != text));
    // The rewritten text is walked as well, since its marks and positions can differ from the
    // input's.
    WalkLayoutMarks(replaced);

    (void)TextParser::ParseOffsetY(text);
    (void)TextParser::ToKeyValue(text);
    (void)TextParser::ToListValue(text);
    const std::vector<std::string> tags = {"red", "b", ""};
    // The result must hold something even for an empty text, and the tag list includes an empty
    // tag.
    Check(!StringParseUtility::ParseSymbol(text, tags).empty());
    WalkRichText(text);
    TextParser::ResetState();
    return 0;
}
