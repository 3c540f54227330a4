/*
 * Sizes the image to its loaded texture and reports its content for dumps.
 */
#include "platform/engine/RawImage.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"

namespace Platform::Engine
{

void RawImage::SetNativeSize()
{
    // Only a loaded texture counts here; a render target leaves the size as it is.
    if (m_texture)
    {
        GetRectTransform().SetSizeDelta(
            Vector2(static_cast<float>(m_texture->Width()), static_cast<float>(m_texture->Height())));
    }
}

void RawImage::DumpState(ComponentDump& out) const
{
    Graphic::DumpState(out);
    if (m_texture)
    {
        // The setters let a texture and a render target displace each other, so one branch is
        // enough.
        out.Value("texture", std::to_string(m_texture->Width()) + "x" + std::to_string(m_texture->Height()));
    }
    else if (m_renderTarget)
    {
        out.Value("renderTarget",
                  std::to_string(m_renderTarget->Width()) + "x" + std::to_string(m_renderTarget->Height()));
    }
    if (m_material)
    {
        out.Value("material", m_material->Name());
    }
}

} // namespace Platform::Engine
