#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math/Color32.h"

namespace Platform::Engine
{

// An off-screen render target. Nothing is drawn in the headless engine: what a target holds is the
// list of cameras that rendered into it, in order (by their scene objects' names).
class RenderTexture
{
public:
    // Sizes below 1 are raised to 1.
    RenderTexture(int width, int height, int depth);

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    // Bits of the depth buffer; 0: none.
    int Depth() const noexcept { return m_depth; }
    const std::vector<std::string>& DrawnBy() const noexcept { return m_drawnBy; }
    void Draw(std::string camera) { m_drawnBy.push_back(std::move(camera)); }

    // The target that pixel reads come from (null: the screen). Main thread; per engine.
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

    // Temporary targets: a new one on every request, counted until released. Sizes are raised to 1 and
    // held to MaxTemporarySide. Releasing a target that is not a live temporary (released already, or
    // never got) logs one line and changes nothing.
    static constexpr int MaxTemporarySide = 4096;
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
    static int TemporaryCount();

    // What cameras rendered into the target, row by row from the bottom (empty before the first render
    // into it; see Camera::Render). Targets above ImageConversion's pixel cap keep none.
    const std::vector<Color32>& Pixels() const noexcept { return m_pixels; }
    // Every pixel the colour; false (nothing taken) for a target above the pixel cap.
    bool Fill(Color32 color);
    // Rows [row, row + count) the colour, inside the target; a target without pixels stays so.
    void FillRows(int row, int count, Color32 color);

private:
    std::vector<Color32> m_pixels;
    int m_width;
    int m_height;
    int m_depth;
    std::vector<std::string> m_drawnBy;
};

} // namespace Platform::Engine
