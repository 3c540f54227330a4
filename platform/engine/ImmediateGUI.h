#pragma once
// Immediate-mode drawing (frame stage 9): behaviours draw pictures, picture parts, labels, buttons and
// scroll views from OnGUI, called in each drawing pass of the frame. Nothing reaches a screen; each
// pass's commands are kept so tests and tools can read what was drawn. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TextGenerator.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"

namespace Platform::Engine
{

struct GUIStyle
{
    std::string name;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The text colour of the normal state (GUI.color tints it when drawn).
    Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct GUISkin
{
    GUIStyle label{"label", 0, TextAnchor::UpperLeft, Color{0.0f, 0.0f, 0.0f, 1.0f}};
};

struct GUIDrawCommand
{
    enum class Kind
    {
        Texture,
        TexturePart,
        Label,
        Button,
        ScrollView,
    };
    Kind kind = Kind::Texture;
    // Screen pixels, origin at the top left.
    Rect position;
    // Texture coordinates (origin bottom left); the whole picture for Texture.
    Rect texCoords{0.0f, 0.0f, 1.0f, 1.0f};
    std::string textureName;
    int textureWidth = 0;
    int textureHeight = 0;
    bool alphaBlend = true;
    std::string text;
    int fontSize = 0;
    // A label's style: its alignment and text colour.
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor;
    // GUI.color when drawn.
    Color color;
    // Drawn inside a scroll view: the screen rectangle it shows (what lies outside is not seen).
    std::optional<Rect> clip;
};

class GUI
{
public:
    // White at the start of every pass.
    static Color GetColor();
    static void SetColor(Color color);
    // The current skin; its styles may be changed by the caller (a fresh skin each frame).
    static GUISkin& Skin();

    // The picture stretched over `position`.
    static void DrawTexture(Rect position, const Texture2D& image);
    static void DrawTextureWithTexCoords(Rect position, const Texture2D& image, Rect texCoords,
                                         bool alphaBlend = true);
    static void Label(Rect position, const std::string& text, const GUIStyle& style);

    // Passes a frame; at least 1 (the default). The engine's layout and repaint passes make 2.
    static void SetPassesPerFrame(int passes);
    static int PassesPerFrame();
    // The commands of the last pass that ran (the current one while drawing).
    static const std::vector<GUIDrawCommand>& LastPass();
    // Passes run since the engine started.
    static long long PassCount();

    // A button with the text as its label; true in the pass where the click queued for it lands (see
    // QueueButtonClick), false otherwise.
    static bool Button(Rect position, const std::string& text);
    // Opens a scroll view over `position` showing `viewRect` (the content's size), scrolled by
    // `scrollPosition` (clamped to the content, which is answered): what is drawn until EndScrollView
    // is placed in content coordinates and clipped to the view. Views nest up to MaxScrollViewDepth.
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect);
    static void EndScrollView();
    static constexpr int MaxScrollViewDepth = 16;

    // A click for the next frame that begins: the first button drawn in it with that label and at least
    // partly visible takes it (once). ButtonClickTaken tells afterwards whether one did.
    static void QueueButtonClick(std::string_view label);
    static bool ButtonClickTaken();

    GUI() = delete;
};

} // namespace Platform::Engine
