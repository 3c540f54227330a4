#pragma once
// A text that may begin with one link mark-up, and the underline graphic that draws thin quads under
// the spans its feeding component measures. The link-text GUI element wraps both and binds the click
// callback; the rich-text component feeds the underline too, with per-span colours.
// Shape: these two are the graphics' models; the engine graphic's side (mesh marks, the start routine,
// the late-update redraw, the engine text's font and layout) lives in UrlTextComponent and
// UnderLineGraphic, so the model's SetVerticesDirty takes the text the component holds.

#include "framework/richtext/RichText.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class UnderLine
{
public:
    Platform::Engine::Color linkcolor;
    int32_t fontSize = 0;
    std::vector<RichTextBox> underLine;
    std::map<int32_t, Platform::Engine::Color32> underColor;
    bool needSetVerticesDirty = false;
    Platform::Engine::Color32 tempurlColor;

    void SetUnderLine(const std::vector<RichTextBox>& spans);
    // The late-update step: true when a new span list must be drawn (the flag is cleared).
    bool LateUpdate();
    // One quad per span, a tenth of the font size high, from the span's bottom edge upward.
    std::vector<RichTextVertex> OnPopulateMesh();
};

class UrlText
{
public:
    struct UrlInfo
    {
        int32_t startIndex = 0;
        int32_t endIndex = 0;
        std::string name;
        std::vector<Platform::Engine::Rect> boxes;
    };

    UnderLine* Underline = nullptr;
    Platform::Engine::Color linkcolor{0.61960787f, 0.84313726f, 1.0f, 1.0f};
    VoidOnUrlClick onUrlClick;

    // Rebuilds the output text and the link from the text (the engine calls this on every change).
    void SetVerticesDirty(std::string_view text) { m_OutputText = GetOutputText(text); }
    virtual std::string GetOutputText(std::string_view text);
    virtual ~UrlText() = default;
    const std::string& OutputText() const { return m_OutputText; }
    const std::vector<UrlInfo>& UrlInfos() const { return m_UrlInfos; }

    // The generator holds the layout of the output text; the mesh's vertex positions are taken from
    // it, link boxes and underline spans are computed and handed to the underline.
    void OnPopulateMesh(const Platform::Engine::TextGenerator& generator, float pixelsPerUnit, int32_t fontSize);
    const std::vector<RichTextVertex>& Mesh() const { return m_Mesh; }
    // A click at a point in local space; true when a link box holds it.
    bool OnPointerClick(Platform::Engine::Vector2 local) const;

private:
    std::string m_OutputText;
    std::vector<UrlInfo> m_UrlInfos;
    std::vector<RichTextVertex> m_Mesh;
};

} // namespace CorvaFramework
