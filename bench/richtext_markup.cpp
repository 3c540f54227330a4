// Mark-up of a typical chat line (a colour, a link, an item link, a face) and its layout, against the
// layout alone of the same line's plain text.
#include "framework/richtext/RichText.h"
#include "framework/text/Utf16.h"
#include "platform/engine/Font.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using namespace CorvaFramework;

class Sprites : public RichTextSprites
{
public:
    Sprites()
    {
        face.atlasKey = 1;
        face.rect = {0, 0, 24, 24};
    }
    const SpriteData* FindSprite(std::string_view name) const override { return name == "10300" ? &face : nullptr; }
    bool FindAtlasSize(int32_t, int32_t& w, int32_t& h) const override
    {
        w = h = 256;
        return true;
    }
    std::optional<Animation> FindAnimation(int32_t) const override { return Animation{4, 100, 0}; }

private:
    SpriteData face;
};

// About 200 UTF-16 units of mixed Chinese and Latin chat with the usual mark-up.
std::string ChatLine()
{
    std::string line = "#COLORCOLOR_GOLD#[\xE4\xB8\x96\xE7\x95\x8C]#COLOREND# ";
    line += "\xE4\xBB\x8A\xE5\xA4\xA9\xE6\x99\x9A\xE4\xB8\x8A\xE5\x85\xAB\xE7\x82\xB9 boss ";
    line += "#UILINK<STR:\xE9\x98\x9F\xE4\xBC\x8D,WND:Team,PARAM:1;2>#";
    line += " come with me, bring potions and ";
    line += "#ITEMLINK<STR:[Sword of Dawn],ID:100123,ITEMID:77>#";
    line += " #FACE<X:1,Y:10300># ";
    while (Utf16::Length(line) < 200)
    {
        line += "\xE5\xA5\xBD ok ";
    }
    return line;
}

Platform::Engine::TextGenerationSettings Settings(const Platform::Engine::Font& font)
{
    Platform::Engine::TextGenerationSettings settings;
    settings.font = &font;
    settings.fontSize = 20;
    settings.generationExtents = {400.0f, 0.0f};
    return settings;
}

void BM_RichTextMarkup(benchmark::State& state)
{
    const std::string line = ChatLine();
    const Platform::Engine::Font font("bench");
    const auto settings = Settings(font);
    Platform::Engine::TextGenerator generator;
    Sprites sprites;
    RichText text;
    text.SetSpriteSource(&sprites);
    for (auto _ : state)
    {
        text.SetText(line);
        generator.Populate(text.GetOutputTextValue(), settings);
        text.BuildMesh(generator, 1.0f, settings.fontSize);
        benchmark::DoNotOptimize(text.m_TempAllVerts.data());
    }
}
BENCHMARK(BM_RichTextMarkup);

void BM_RichTextMarkup_Baseline(benchmark::State& state)
{
    // The same line as plain text: what the engine's own text would lay out.
    const std::string line = ChatLine();
    const Platform::Engine::Font font("bench");
    auto settings = Settings(font);
    settings.richText = false;
    Platform::Engine::TextGenerator generator;
    for (auto _ : state)
    {
        generator.Populate(line, settings);
        benchmark::DoNotOptimize(generator.Characters().data());
    }
}
BENCHMARK(BM_RichTextMarkup_Baseline);

} // namespace
