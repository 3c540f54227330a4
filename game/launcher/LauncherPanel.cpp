/*
 * Draws the launcher's progress bar from the pictures, progress and text its owner has set, afresh
 * on each OnGUI call. A missing picture just leaves its part out. The empty and the filled bar
 * share DrawBar, which hands back the rectangles it used so that the mark can sit at the end of
 * the fill just drawn. Later parts cover earlier ones: background, empty bar, fill, mark, text.
 */
#include "game/launcher/LauncherPanel.h"

#include <algorithm>

#include "platform/engine/Screen.h"

namespace CorvaGame
{

using Platform::Engine::GUI;

namespace
{
float ScreenW()
{
    return static_cast<float>(Platform::Engine::Screen::Width());
}
float ScreenH()
{
    return static_cast<float>(Platform::Engine::Screen::Height());
}
} // namespace

LauncherPanel::LauncherPanel() : TexBackRect(0.0f, 0.0f, ScreenW(), ScreenH()) {}

void LauncherPanel::Open()
{
    const float markHeight = TexMark ? static_cast<float>(TexMark->Height()) : 22.0f;
    TextRect = Rect(ScreenW() * 0.5f - 100.0f, ScreenH() - markHeight - 76.0f, 200.0f, 300.0f);
    SetEnabled(true);
}

void LauncherPanel::Close()
{
    SetEnabled(false);
    Process = 0.0f;
    Text.clear();
}

void LauncherPanel::Clear()
{
    Close();
    TexBack.reset();
    TexMark.reset();
    TexProcess.reset();
    TexProcessBack.reset();
}

void LauncherPanel::DrawTextureWithTexCoords(const Rect& screen, const Rect& source,
                                             const Platform::Engine::Texture2D& picture)
{
    const float tw = static_cast<float>(picture.Width());
    const float th = static_cast<float>(picture.Height());
    // Texture coordinates run from 0 to 1 with the origin at the bottom left, so y is flipped. In
    // a 100x20 picture the source (15, 0, 70, 20) becomes (0.15, 0, 0.7, 1).
    const Rect coords(source.x / tw, 1.0f - (source.y + source.height) / th, source.width / tw,
                      source.height / th);
    GUI::DrawTextureWithTexCoords(screen, picture, coords, true);
}

void LauncherPanel::DrawBar(const Platform::Engine::Texture2D& picture, float middleWidth, bool withRight,
                            Rect& ls, Rect& lt, Rect& ms, Rect& mt, Rect& rs, Rect& rt)
{
    const float W = ScreenW();
    const float H = ScreenH();
    const float tw = static_cast<float>(picture.Width());
    const float th = static_cast<float>(picture.Height());
    ls = Rect(40.0f, H - 60.0f, 15.0f, th);
    lt = Rect(0.0f, 0.0f, 15.0f, th);
    DrawTextureWithTexCoords(ls, lt, picture);
    // The caps keep their 15 pixels and only the middle stretches. On a 1280 wide screen the full
    // middle is 1170 wide and ends at 1225, where the right cap starts.
    ms = Rect(55.0f, H - 60.0f, middleWidth, th);
    mt = Rect(15.0f, 0.0f, tw - 30.0f, th);
    DrawTextureWithTexCoords(ms, mt, picture);
    if (withRight)
    {
        rs = Rect(W - 55.0f, H - 60.0f, 15.0f, th);
        rt = Rect(tw - 15.0f, 0.0f, 15.0f, th);
        DrawTextureWithTexCoords(rs, rt, picture);
    }
}

void LauncherPanel::OnGUI()
{
    TextStyle = GUI::Skin().label;
    if (TexBack)
    {
        GUI::DrawTexture(TexBackRect, *TexBack);
    }
    const float W = ScreenW();
    if (TexProcessBack)
    {
        DrawBar(*TexProcessBack, W - 110.0f, true, ProcessBackRectLS, ProcessBackRectLT, ProcessBackRectMS,
                ProcessBackRectMT, ProcessBackRectRS, ProcessBackRectRT);
    }
    if (TexProcess)
    {
        // Progress outside 0 to 1 would draw the fill past the bar.
        const float p = std::clamp(Process, 0.0f, 1.0f);
        DrawBar(*TexProcess, p * (W - 110.0f), p >= 1.0f, ProcessRectLS, ProcessRectLT, ProcessRectMS,
                ProcessRectMT, ProcessRectRS, ProcessRectRT);
        if (p >= 0.01f && TexMark)
        {
            // Without a right cap the fill ends with its middle part: at 0.5 on a 1280 wide screen
            // that is 55 + 585 = 640.
            const Rect& head = p >= 1.0f ? ProcessRectRS : ProcessRectMS;
            const float mw = static_cast<float>(TexMark->Width());
            const float mh = static_cast<float>(TexMark->Height());
            MarkRect = Rect(head.x + head.width - 0.9f * mw, head.y, mw, mh);
            GUI::DrawTexture(MarkRect, *TexMark);
        }
    }
    if (!Text.empty())
    {
        TextStyle.fontSize = 24;
        GUI::SetColor(TextColor);
        GUI::Label(TextRect, Text, TextStyle);
        // The colour is shared drawing state; left as it is, it would tint what is drawn next.
        GUI::SetColor(Platform::Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

} // namespace CorvaGame
