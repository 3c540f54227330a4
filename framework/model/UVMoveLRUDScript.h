#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Material.h"
#include "platform/engine/math/Vector2.h"

namespace CorvaFramework
{

enum class UVMoveDirection : int32_t
{
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
};

// The settings an object template gives the scroll.
struct UVMoveLRUDSettings
{
    float direct = 0.0F;
    float spX = 0.0F;
    float spY = 0.0F;
    float spZero = 0.0F;
    float offsetx = 0.0F;
    float offsety = 0.0F;
    UVMoveDirection type = UVMoveDirection::Left;
    float speed = 0.0F;
    bool isLoop = false;
};

// Scrolls the main texture of its renderer's own material left, right, up or down; without looping the
// scroll stops once the moving offset leaves -1..1. Settings come from the object template.
class UVMoveLRUDScript : public Platform::Engine::Behaviour, public UVMoveLRUDSettings
{
public:
    bool isSetUV = false;
    std::shared_ptr<Platform::Engine::Material> mat;
    Platform::Engine::Vector2 vc{};

protected:
    // Settings are in place by the first frame, so the speeds are taken then.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool CanAdvance() const;
};

} // namespace CorvaFramework
