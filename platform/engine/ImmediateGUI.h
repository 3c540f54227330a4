#pragma once
// Immediate-mode drawing (frame stage 9): behaviours draw pictures, picture parts and labels from
// OnGUI, called in each drawing pass of the frame. Nothing reaches a screen; each pass's commands are
// kept so tests and tools can read what was drawn. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"

namespace Platform::Engine
{

struct GUIStyle
{
    std::string name;
    int fontSize = 0;
};

struct GUISkin
{
    GUIStyle label{"label", 0};
};

struct GUIDrawCommand
{
    enum class Kind
    {
        Texture,
        TexturePart,
        Label,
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
    // GUI.color when drawn.
    Color color;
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

    GUI() = delete;
};

} // namespace Platform::Engine
