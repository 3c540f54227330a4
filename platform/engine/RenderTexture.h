#pragma once

#include <memory>
#include <string>
#include <vector>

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

private:
    int m_width;
    int m_height;
    int m_depth;
    std::vector<std::string> m_drawnBy;
};

} // namespace Platform::Engine
