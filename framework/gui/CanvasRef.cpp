/*
 * Builds a world-space canvas on the Role layer that is kept across scene loads, and holds it
 * until Destroy is called.
 */
#include "framework/gui/CanvasRef.h"

#include "framework/kernel/LayerModule.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

CanvasRef::CanvasRef()
{
    m_Canvas = CGameObject::Create("RoleNameCanvas", nullptr, true);
    m_Canvas->Layer(static_cast<int32_t>(eLayer::Role));
    auto* canvas = m_Canvas->Go()->AddComponent<Platform::Engine::Canvas>();
    m_Canvas->Position(Platform::Engine::Vector3::zero());
    m_Canvas->LocalRotation(Platform::Engine::Quaternion::identity());
    m_Canvas->LocalScale(Platform::Engine::Vector3::one());
    canvas->SetRenderMode(Platform::Engine::Canvas::RenderMode::WorldSpace);
    canvas->SetSortingOrder(1);
    m_Canvas->DontDestroyOnLoad();
    // The constructor takes a reference itself, so a new object starts out already counted.
    AddRef();
}

void CanvasRef::Destroy()
{
    // The pointer is emptied after the first call, so a repeated one does nothing.
    if (m_Canvas)
    {
        m_Canvas->Destroy();
        m_Canvas.reset();
    }
}

} // namespace CorvaFramework
