#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"

#include <string_view>
#include <vector>

namespace Platform::Engine
{

class Font;

enum class FontStyle : int
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};

enum class TextAnchor : int
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class HorizontalWrapMode : int
{
    Wrap = 0,
    Overflow = 1,
};

enum class VerticalWrapMode : int
{
    Truncate = 0,
    Overflow = 1,
};

struct TextGenerationSettings
{
    const Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // The rectangle's size; 0 on an axis leaves it unbounded (no wrapping, no truncation).
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    Color color = Color::white();
};

// One UTF-16 unit of the text: the left edge and top of its place, and its advance (0 for tag characters,
// line breaks and the second unit of a pair). The first unit of a quad tag carries the quad: its advance
// is the quad's width and `quadHeight` its height, standing on the line's bottom; 0 elsewhere.
struct UICharInfo
{
    Vector2 cursorPos;
    float charWidth = 0.0f;
    float quadHeight = 0.0f;
};

struct UILineInfo
{
    int startCharIdx = 0;
    float height = 0.0f;
    // Top edge, in the rectangle's local space (y up).
    float topY = 0.0f;
    float width = 0.0f;
};

// The fixed text layout: UTF-8 text counted in UTF-16 units; with rich text, the tags b, i, color, size,
// material and quad are characters without width (a size tag sets the size of what it encloses), except
// that a quad's first unit takes the quad's room: size × width wide and size × height high (size in
// pixels, the text's size when absent; width and height 1 when absent), and a line is at least as high
// as its quads. The other units of the quad tag stay without width, so the four-vertices-per-unit count
// holds for quads too.
// Lines break at line feeds and, when wrapping within a bounded width, after a space or around a wide
// character, or inside a word wider than the line. Line k starts lineSpacing line heights below line
// k-1; the block height is the last line's top plus its height. Best fit (both extents bounded) takes
// the largest size from the maximum down to the minimum at which the text fits. Truncation drops the
// lines that do not fit whole. Every unit gives four vertices, and the text four more (tag characters
// included): VertexCount = 4 * CharacterCount + 4. Positions are in the rectangle's local space around
// the pivot.
class TextGenerator
{
public:
    // False without a font: nothing is laid out.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UICharInfo>& Characters() const noexcept { return m_characters; }
    const std::vector<UILineInfo>& Lines() const noexcept { return m_lines; }
    int CharacterCount() const noexcept { return static_cast<int>(m_characters.size()); }
    // Units before the first truncated line.
    int CharacterCountVisible() const noexcept { return m_visibleCharacters; }
    int LineCount() const noexcept { return static_cast<int>(m_lines.size()); }
    int VertexCount() const noexcept { return m_vertexCount; }
    int FontSizeUsedForBestFit() const noexcept { return m_fontSizeUsed; }
    // The laid-out text's bounds (visible lines).
    Rect RectExtents() const noexcept { return m_extents; }

private:
    std::vector<UICharInfo> m_characters;
    std::vector<UILineInfo> m_lines;
    int m_visibleCharacters = 0;
    int m_vertexCount = 0;
    int m_fontSizeUsed = 0;
    Rect m_extents;
};

} // namespace Platform::Engine
