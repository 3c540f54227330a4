/*
 * Records what OnGUI code draws as a list of commands and answers button clicks queued by tests or
 * tools. All state sits in the engine's ImmediateDrawState. Each drawing call fills a
 * GUIDrawCommand and goes through Push, which applies the innermost open scroll view and the
 * current colour. Scroll views form a stack that belongs to one pass: OpenViews clears it when the
 * pass number has changed, so code must reach the stack through that function.
 */
#include "platform/engine/ImmediateGUI.h"

#include <algorithm>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

namespace
{
detail::ImmediateDrawState& Draw()
{
    return detail::State().immediate;
}

// The scroll views open in the running pass; those an earlier pass left open are closed (logged).
std::vector<detail::ImmediateDrawState::ScrollView>& OpenViews()
{
    auto& draw = Draw();
    // The reset happens on the first drawing or scroll view call of a new pass, not at the end of
    // the old one. Two open views and one refused view left behind are logged as 3.
    if (draw.scrollPass != draw.passes)
    {
        const std::size_t left = draw.scrollViews.size() + static_cast<std::size_t>(draw.refusedScrollViews);
        if (left > 0)
        {
            EngineLog::LogError("GUI: " + std::to_string(left) +
                                " scroll view(s) left open by the previous pass were closed");
        }
        draw.scrollViews.clear();
        draw.refusedScrollViews = 0;
        draw.scrollPass = draw.passes;
    }
    return draw.scrollViews;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Intersection(const Rect& a, const Rect& b)
{
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    // The inner maximum keeps the size from going negative: for 0..10 and 20..30, xMin is 20 and
    // xMax is raised from 10 to 20, giving width 0.
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, std::min(a.xMax(), b.xMax())),
                            std::max(yMin, std::min(a.yMax(), b.yMax())));
}

// Inside a scroll view the position is in its content's coordinates: it moves onto the screen there and
// is clipped to the view.
const GUIDrawCommand& Push(GUIDrawCommand command)
{
    const auto& views = OpenViews();
    if (!views.empty())
    {
        command.position.x += views.back().origin.x;
        command.position.y += views.back().origin.y;
        command.clip = views.back().visible;
    }
    // The colour is copied into the command, so a later SetColor affects only what is drawn after
    // it.
    command.color = Draw().color;
    Draw().commands.push_back(std::move(command));
    // The reference points into the command vector and is valid only until the next Push.
    return Draw().commands.back();
}

// Limits the offset to the part of the content that does not fit: content 500 in a view of 200
// allows 0..300, while content 100 always gives 0.
float ClampScroll(float value, float content, float view)
{
    // NaN goes to the start.
    return value > 0.0f ? std::min(value, std::max(0.0f, content - view)) : 0.0f;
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
    command.alignment = style.alignment;
    command.textColor = style.textColor;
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

bool GUI::Button(Rect position, const std::string& text)
{
    GUIDrawCommand command;
    command.kind = GUIDrawCommand::Kind::Button;
    command.position = position;
    command.text = text;
    const GUIDrawCommand& drawn = Push(std::move(command));
    auto& draw = Draw();
    // The frame must match exactly, so a click that no button took in its frame lapses.
    if (draw.clickTaken || draw.clickFrame != detail::State().time.frameCount || draw.clickLabel != text)
    {
        return false;
    }
    // A button scrolled out of view leaves the click untaken, so a later visible one with the same
    // label can still get it.
    if (drawn.clip && !Overlap(*drawn.clip, drawn.position))
    {
        return false;
    }
    draw.clickTaken = true;
    return true;
}

Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
{
    auto& views = OpenViews();
    const Vector2 scroll{ClampScroll(scrollPosition.x, viewRect.width, position.width),
                         ClampScroll(scrollPosition.y, viewRect.height, position.height)};
    GUIDrawCommand command;
    command.kind = GUIDrawCommand::Kind::ScrollView;
    command.position = position;
    // Pushed before the new view is opened, so that the view itself is placed and clipped by its
    // parent.
    const GUIDrawCommand& drawn = Push(std::move(command));
    if (views.size() >= static_cast<std::size_t>(MaxScrollViewDepth))
    {
        // Counted so that the matching EndScrollView does not close the parent.
        ++Draw().refusedScrollViews;
        EngineLog::LogError("GUI::BeginScrollView: views nest at most " + std::to_string(MaxScrollViewDepth) +
                            " deep; this one draws as its parent");
        return scroll;
    }
    const Rect visible = drawn.clip ? Intersection(drawn.position, *drawn.clip) : drawn.position;
    // The origin is what Push adds to content coordinates. A view at y 50, with viewRect at 0 and
    // scrolled by 30, gets origin 20, so content at y 30 lands on the view's top edge.
    views.push_back({visible, drawn.position.position() - viewRect.position() - scroll});
    return scroll;
}

void GUI::EndScrollView()
{
    auto& views = OpenViews();
    auto& draw = Draw();
    // Refused views are opened only while the stack is full, so they are the innermost ones and
    // end first.
    if (draw.refusedScrollViews > 0)
    {
        --draw.refusedScrollViews;
    }
    else if (views.empty())
    {
        EngineLog::LogError("GUI::EndScrollView without an open scroll view");
    }
    else
    {
        views.pop_back();
    }
}

void GUI::QueueButtonClick(std::string_view label)
{
    auto& draw = Draw();
    draw.clickLabel = std::string(label);
    // Buttons still to be drawn in the current frame cannot take it. A second call replaces a
    // click that is still waiting.
    draw.clickFrame = detail::State().time.frameCount + 1;
    draw.clickTaken = false;
}

bool GUI::ButtonClickTaken()
{
    return Draw().clickTaken;
}

} // namespace Platform::Engine
