#include "platform/engine/Camera.h"

#include "platform/engine/RenderTexture.h"

namespace Platform::Engine
{

// Nothing is drawn in the headless engine; a render into a target is recorded there.
void Camera::Render()
{
    if (m_targetTexture)
    {
        m_targetTexture->Draw(GetSceneObject().Name());
    }
}

} // namespace Platform::Engine
