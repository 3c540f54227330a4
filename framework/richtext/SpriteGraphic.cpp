/*
 * Collects image quads and turns them into the drawn mesh. AddVerts fills the waiting list,
 * LateUpdate asks for a redraw while anything waits, and OnRebuild moves the quads into the mesh
 * and empties the list. Without a picture they stay in the list, so the request is repeated in
 * each late update until one is set.
 */
#include "framework/richtext/SpriteGraphic.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/math/Color32.h"

namespace CorvaFramework
{

void SpriteGraphic::Awake()
{
    // Images inside a text never take clicks: the text's links do.
    SetRaycastTarget(false);
}

void SpriteGraphic::AddVerts(const std::array<RichTextVertex, 4>& verts)
{
    const Platform::Engine::Color32 color(GetColor());
    for (RichTextVertex vertex : verts)
    {
        vertex.color = color;
        m_TempAllVerts.push_back(vertex);
    }
}

void SpriteGraphic::ClearVerts()
{
    m_TempAllVerts.clear();
}

void SpriteGraphic::Texture(std::shared_ptr<Platform::Engine::Sprite> value)
{
    texture = std::move(value);
    SetVerticesDirty();
}

void SpriteGraphic::LateUpdate()
{
    // Waiting quads are drawn as soon as the picture is there.
    if (!m_TempAllVerts.empty())
    {
        SetVerticesDirty();
    }
}

void SpriteGraphic::OnRebuild()
{
    m_Mesh.clear();
    if (!texture)
    {
        return;
    }
    // Only complete quads are drawn: 10 waiting vertices give a mesh of 8.
    const std::size_t whole = m_TempAllVerts.size() - m_TempAllVerts.size() % 4;
    m_Mesh.assign(m_TempAllVerts.begin(), m_TempAllVerts.begin() + static_cast<std::ptrdiff_t>(whole));
    if (!m_TempAllVerts.empty())
    {
        m_TempAllVertsForSpriteAnim = m_TempAllVerts;
        m_TempAllVerts.clear();
    }
}

void SpriteGraphic::DumpState(Platform::Engine::ComponentDump& out) const
{
    Graphic::DumpState(out);
    out.Value("quads", static_cast<int>(m_Mesh.size() / 4));
}

} // namespace CorvaFramework
