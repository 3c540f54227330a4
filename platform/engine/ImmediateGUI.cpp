#include "platform/engine/ImmediateGUI.h"

#include <algorithm>

#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

namespace
{
detail::ImmediateDrawState& Draw()
{
    return detail::State().immediate;
}

void Push(GUIDrawCommand command)
{
    command.color = Draw().color;
    Draw().commands.push_back(std::move(command));
}
} // namespace

Color GUI::GetColor()
{
    return Draw().color;
}

void GUI::SetColor(Color color)
{
    Draw().color = color;
}

GUISkin& GUI::Skin()
{
    return Draw().skin;
}

void GUI::DrawTexture(Rect position, const Texture2D& image)
{
    GUIDrawCommand command;
    command.kind = GUIDrawCommand::Kind::Texture;
    command.position = position;
    command.textureName = image.Name();
    command.textureWidth = image.Width();
    command.textureHeight = image.Height();
    Push(std::move(command));
}

void GUI::DrawTextureWithTexCoords(Rect position, const Texture2D& image, Rect texCoords, bool alphaBlend)
{
    GUIDrawCommand command;
    command.kind = GUIDrawCommand::Kind::TexturePart;
    command.position = position;
    command.texCoords = texCoords;
    command.textureName = image.Name();
    command.textureWidth = image.Width();
    command.textureHeight = image.Height();
    command.alphaBlend = alphaBlend;
    Push(std::move(command));
}

void GUI::Label(Rect position, const std::string& text, const GUIStyle& style)
{
    GUIDrawCommand command;
    command.kind = GUIDrawCommand::Kind::Label;
    command.position = position;
    command.text = text;
    command.fontSize = style.fontSize;
    Push(std::move(command));
}

void GUI::SetPassesPerFrame(int passes)
{
    Draw().passesPerFrame = std::max(passes, 1);
}

int GUI::PassesPerFrame()
{
    return Draw().passesPerFrame;
}

const std::vector<GUIDrawCommand>& GUI::LastPass()
{
    return Draw().commands;
}

long long GUI::PassCount()
{
    return Draw().passes;
}

} // namespace Platform::Engine
