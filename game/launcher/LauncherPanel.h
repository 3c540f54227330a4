#pragma once
// A progress panel drawn with the engine's immediate-mode drawing: a background, a three-part bar
// (empty and filled) with a mark at the head of the filled part, and a text line. Whoever shows it
// sets its pictures, progress and text. Main thread.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"

namespace CorvaGame
{

class LauncherPanel : public Platform::Engine::Behaviour
{
public:
    using Rect = Platform::Engine::Rect;
    using Picture = std::shared_ptr<Platform::Engine::Texture2D>;

    LauncherPanel();

    float Process = 0.0f;
    std::string Text;
    Platform::Engine::Color TextColor{0.97f, 0.98f, 0.68f, 1.0f};
    Picture TexBack;
    Picture TexMark;
    Picture TexProcess;
    Picture TexProcessBack;
    Platform::Engine::GUIStyle TextStyle;

    // The last drawn rectangles of the bar's parts: screen (S) and picture (T) of the left cap, middle
    // and right cap of the empty (ProcessBack) and filled (Process) bar.
    Rect ProcessBackRectLS, ProcessBackRectLT, ProcessBackRectMS, ProcessBackRectMT, ProcessBackRectRS,
        ProcessBackRectRT;
    Rect ProcessRectLS, ProcessRectLT, ProcessRectMS, ProcessRectMT, ProcessRectRS, ProcessRectRT;
    Rect MarkRect;
    Rect TexBackRect;
    Rect TextRect;

    // Places the text line and enables the panel.
    void Open();
    // Disables the panel and empties progress and text.
    void Close();
    // Close, then frees the four pictures.
    void Clear();

    // The picture part `source` (picture pixels, origin top left) stretched over `screen`.
    static void DrawTextureWithTexCoords(const Rect& screen, const Rect& source,
                                         const Platform::Engine::Texture2D& picture);

protected:
    void OnGUI() override;

private:
    // The left cap, middle and right cap of a bar; the right cap only when `withRight`.
    void DrawBar(const Platform::Engine::Texture2D& picture, float middleWidth, bool withRight, Rect& ls,
                 Rect& lt, Rect& ms, Rect& mt, Rect& rs, Rect& rt);
};

} // namespace CorvaGame
