#pragma once
// The game's rich-text mark-up: named and free colours, displaced runs, links, inline images and
// animated faces. Setting the text rewrites it in three stages into the output text the engine lays
// out, recording link and offset ranges as vertex indices (four per output character, four per image
// placeholder). BuildMesh walks the laid-out quads into the emitted stream, measures links for the
// underline and the hit boxes, and the pointer handlers answer clicks. RichTextComponent puts one on the
// UI canvas and feeds it the sprite source, the layout and the pointer events.
// Shape: the engine text component this type would derive from is RichTextComponent, which holds this
// model; the class-wide patterns (s_ColorRegexs and the others) are compiled once in RichText.cpp, and
// each text keeps its own builder, which behaves as the one shared builder would, since the stages of two
// texts never interleave.

#include "framework/richtext/RichTextRegex.h"
#include "framework/serialization/SpriteData.h"
#include "framework/utility/ObjectPool.h"
#include "platform/engine/TextGenerator.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

using VoidOnUrlClick = std::function<void(const std::string& hefName)>;

// One vertex of the emitted stream: what the mesh step changes of an engine vertex.
struct RichTextVertex
{
    Platform::Engine::Vector3 position;
    Platform::Engine::Color32 color{255, 255, 255, 255};
    Platform::Engine::Vector2 uv0;
};

// Axis-aligned box by minimum and maximum corner (x, y).
struct RichTextBox
{
    Platform::Engine::Vector2 min;
    Platform::Engine::Vector2 max;

    static RichTextBox At(Platform::Engine::Vector2 p) { return {p, p}; }
    void Encapsulate(Platform::Engine::Vector2 p);
    Platform::Engine::Rect ToRect() const { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

// What stage 3 needs of the GUI module's sprite table and the atlas and animation tables.
class RichTextSprites
{
public:
    struct Animation
    {
        int32_t FrameNum = 0;
        int32_t Elipse = 0;
        int32_t UseRand = 0;
    };
    virtual ~RichTextSprites() = default;
    virtual const SpriteData* FindSprite(std::string_view name) const = 0;
    // False when the atlas table has no row for the key.
    virtual bool FindAtlasSize(int32_t atlasKey, int32_t& w, int32_t& h) const = 0;
    virtual std::optional<Animation> FindAnimation(int32_t atlasKey) const = 0;
};

// The vertices of a laid-out text, four per UTF-16 unit: upper-left, upper-right, lower-right and
// lower-left of each unit's place, scaled to units; the generator's trailing four are left out.
std::vector<RichTextVertex> LaidOutQuads(const Platform::Engine::TextGenerator& generator, float pixelsPerUnit);

// The first link (in order) one of whose boxes holds the point; null when none does.
template <class Link> const Link* LinkAt(const std::vector<Link>& links, Platform::Engine::Vector2 point)
{
    for (const Link& link : links)
    {
        for (const auto& box : link.boxes)
        {
            if (box.Contains(point))
            {
                return &link;
            }
        }
    }
    return nullptr;
}

// Six upper-case hexadecimal digits RRGGBB of a colour, each channel times 255 rounded half to even.
std::string ColorHexRgb(const Platform::Engine::Color& color);

class RichText
{
public:
    struct UrlInfo
    {
        int32_t startIndex = 0;
        int32_t endIndex = 0;
        std::string name;
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool useMyLinkColor = false;
        std::vector<Platform::Engine::Rect> boxes;
    };
    struct OffsetInfo
    {
        int32_t startIndex = 0;
        int32_t endIndex = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    struct EmojiInfo
    {
        uint64_t atlasName = 0;
        float x = 0, y = 0, w = 0, h = 0;
        int32_t atlasW = 0, atlasH = 0;
        int32_t len = 0;
        float uv0_x = 0, uv0_y = 0, uv1_x = 0, uv1_y = 0, uv2_x = 0, uv2_y = 0, uv3_x = 0, uv3_y = 0;
    };
    struct FrameSprite
    {
        float time = 0;
        int32_t elipse = 0;
        int32_t minIndex = 0;
        int32_t maxIndex = 0;
        int32_t curIndex = 0;
        uint64_t baseName = 0;
        int32_t stringIndex = 0;
        static std::shared_ptr<FrameSprite> Create() { return std::make_shared<FrameSprite>(); }
    };

    // Not used by the component.
    static constexpr const char* colorStart = "<color='#19C800'>";
    static constexpr const char* colorEnd = "</color>";
    float _AnimationSpeed = 8;

    // Length cap of text from other players, in UTF-16 units, applied before the mark-up stages.
    static constexpr size_t MaxPlayerTextLength = 1024;

    RichText();
    virtual ~RichText() = default;

    const std::string& text() const { return m_Text; }
    void SetText(std::string_view value);
    // Text written by another player: capped before the mark-up stages.
    void SetPlayerText(std::string_view value);
    // True when the last text reached a pattern limit and is shown plain.
    bool ShownPlain() const { return m_ShownPlain; }

    virtual std::u16string GetColorText(std::u16string_view text);
    virtual std::u16string GetOutputText(std::u16string_view text);
    virtual std::u16string getRichTextInfo(std::u16string_view text);

    void UrlInfosIndexAdjust(int32_t imgIndex, int32_t len);
    void CleanOffset() { m_OffsetInfos.clear(); }
    void CleanLink() { m_UrlInfos.clear(); }
    static int MatchListSort(const RegexMatch& x, const RegexMatch& y);
    void SetUrlColor(int index, int r, int g, int b, int a);
    static bool isColorInt(const std::vector<int>& values);
    std::vector<UrlInfo>& GetAllUrlInfo() { return m_UrlInfos; }
    const std::vector<OffsetInfo>& GetAllOffsetInfo() const { return m_OffsetInfos; }
    const std::string& GetOutputTextValue() const { return m_OutputText; }

    // Preferred size from the output text with the given settings and pixels per unit.
    void ReCachePreferreSize(Platform::Engine::TextGenerator& generator,
                             const Platform::Engine::TextGenerationSettings& settings, float pixelsPerUnit);
    int32_t w = 0;
    int32_t h = 0;
    int32_t spriteMaxHeight = -1;

    // Images and faces.
    void SetSpriteSource(const RichTextSprites* sprites) { m_Sprites = sprites; }
    void SetRandom(std::function<int32_t(int32_t)> random) { m_Random = std::move(random); }
    std::string AddEmoji(std::string_view name, const SpriteData& sprite);
    void CleanEmoji();
    // One animation step of `deltaTime` seconds; true when a frame changed.
    bool DrawSpriteAnimation(float deltaTime);
    bool isVisible = true;
    std::map<int32_t, std::shared_ptr<EmojiInfo>> emojiDic;
    std::map<int32_t, std::shared_ptr<FrameSprite>> emojiDicTime;
    std::map<int32_t, int32_t> emojiVertsIndex;
    std::map<uint64_t, std::shared_ptr<EmojiInfo>> emojiInfoDic;
    std::vector<uint64_t> atlasName;
    int EmojiPoolCount() const { return m_EmojiInfoPools.GetCurCount(); }
    int FramePoolCount() const { return m_FrameSpritePools.GetCurCount(); }

    // Mesh: the laid-out output text (generator already populated with it) becomes the text mesh, the
    // image quads per atlas and the emitted stream; links are measured. `fontSize` is the font size.
    void BuildMesh(const Platform::Engine::TextGenerator& generator, float pixelsPerUnit, int32_t fontSize,
                   Platform::Engine::Vector2 roundingOffset = {});
    std::vector<RichTextVertex> textMesh;                              // quads of characters
    std::map<uint64_t, std::vector<RichTextVertex>> spriteGraphicVerts; // quads per atlas
    std::map<int32_t, uint64_t> SpriteGraphicIndex;
    std::vector<RichTextVertex> m_TempAllVerts;
    std::vector<RichTextBox> underLine;
    std::map<int32_t, Platform::Engine::Color32> underColor;
    void GetUrlColorByIndex(int32_t index, size_t& cursor);
    void GetOffSet(int32_t index, int32_t& x, int32_t& y) const;

    // Pointer events at a point in the component's local space; each answers true.
    bool OnPointerClick(Platform::Engine::Vector2 local) { return Dispatch(local, onUrlClick); }
    bool OnPointerDown(Platform::Engine::Vector2 local) { return Dispatch(local, onUrlDown); }
    bool OnPointerUp(Platform::Engine::Vector2 local) { return Dispatch(local, onUrlUp); }
    VoidOnUrlClick onUrlClick, onUrlDown, onUrlUp;

    Platform::Engine::Color linkcolor{0.09803922f, 0.78431374f, 0.0f, 1.0f};
    bool m_showUnderline = true;

private:
    void RunStages(std::u16string text);
    bool Dispatch(Platform::Engine::Vector2 local, const VoidOnUrlClick& handler) const;
    std::shared_ptr<EmojiInfo> CreateEmojiInfo(const SpriteData& sprite);
    void ReleaseEmoji(const std::shared_ptr<EmojiInfo>& record);
    void MeasureLinks(int32_t fontSize);

    std::string m_Text;
    std::string m_OutputText;
    bool m_ShownPlain = false;
    std::vector<UrlInfo> m_UrlInfos;
    std::vector<OffsetInfo> m_OffsetInfos;
    std::vector<RegexMatch> matchList;
    std::u16string m_Builder;
    std::array<RichTextVertex, 4> m_TempVerts{};
    Platform::Engine::Color32 tempurlColor{0, 0, 0, 0};
    const RichTextSprites* m_Sprites = nullptr;
    std::function<int32_t(int32_t)> m_Random;
    ObjectPool<EmojiInfo> m_EmojiInfoPools{10};
    ObjectPool<FrameSprite> m_FrameSpritePools{10};
};

} // namespace CorvaFramework
