#pragma once
// The shared world-space canvas of the role name plates: made with its first holder, destroyed when the
// last one lets go.

#include "framework/resource/RefObject.h"

#include <memory>

namespace CorvaFramework
{

class CGameObject;

class CanvasRef : public RefObject
{
public:
    // Makes "RoleNameCanvas" and starts with one reference.
    CanvasRef();

    // The canvas object; null once destroyed.
    const std::shared_ptr<CGameObject>& Canvas() const { return m_Canvas; }

protected:
    void Destroy() override;

private:
    std::shared_ptr<CGameObject> m_Canvas;
};

} // namespace CorvaFramework
