#pragma once
// The child graphic of a rich text that draws the inline images of one atlas: the text hands it one quad
// per image while it builds its mesh, and it draws them with the atlas picture once that has arrived.

#include "framework/richtext/RichText.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Sprite.h"

#include <array>
#include <memory>
#include <vector>

namespace CorvaFramework
{

class SpriteGraphic : public Platform::Engine::Graphic
{
public:
    // Four vertices in the graphic's colour, waiting for the next rebuild.
    void AddVerts(const std::array<RichTextVertex, 4>& verts);
    void ClearVerts();
    const std::shared_ptr<Platform::Engine::Sprite>& Texture() const noexcept { return texture; }
    void Texture(std::shared_ptr<Platform::Engine::Sprite> value);

    // The quads drawn now (empty without a picture), and the vertices of the last drawing.
    const std::vector<RichTextVertex>& Mesh() const noexcept { return m_Mesh; }
    const std::vector<RichTextVertex>& WaitingVerts() const noexcept { return m_TempAllVerts; }
    const std::vector<RichTextVertex>& DrawnVerts() const noexcept { return m_TempAllVertsForSpriteAnim; }

    void DumpState(Platform::Engine::ComponentDump& out) const override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnRebuild() override;

private:
    std::vector<RichTextVertex> m_TempAllVerts;
    std::vector<RichTextVertex> m_TempAllVertsForSpriteAnim;
    std::shared_ptr<Platform::Engine::Sprite> texture;
    std::vector<RichTextVertex> m_Mesh;
};

} // namespace CorvaFramework
