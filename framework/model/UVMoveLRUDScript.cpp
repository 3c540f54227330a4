/*
 * Moves a texture offset by speed times frame time on each update. Start turns the direction into
 * a signed speed per axis, and CanAdvance gates Update unless looping is on.
 */
#include "framework/model/UVMoveLRUDScript.h"

#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{
// Both ends count as inside and the test runs before the step, so the offset can end slightly
// outside: with a step of 0.05, 0.98 still moves to 1.03 and then stops.
bool Within(float value)
{
    return value >= -1.0F && value <= 1.0F;
}
} // namespace

void UVMoveLRUDScript::Start()
{
    switch (type)
    {
    case UVMoveDirection::Left:
        spX = speed;
        // The other axis takes spZero from the settings, so a non-zero value there moves it too,
        // without CanAdvance testing it.
        spY = spZero;
        break;
    case UVMoveDirection::Right:
        spX = -speed;
        spY = spZero;
        break;
    case UVMoveDirection::Up:
        spY = -speed;
        spX = spZero;
        break;
    case UVMoveDirection::Down:
        spY = speed;
        spX = spZero;
        break;
    }
    auto* renderer = GetComponent<Platform::Engine::Renderer>();
    mat = renderer != nullptr ? renderer->GetMaterial() : nullptr;
}

bool UVMoveLRUDScript::CanAdvance() const
{
    if (isLoop)
    {
        return true;
    }
    switch (type)
    {
    case UVMoveDirection::Up:
    case UVMoveDirection::Down:
        return Within(offsety);
    case UVMoveDirection::Left:
    case UVMoveDirection::Right:
        return Within(offsetx);
    }
    return false;
}

void UVMoveLRUDScript::Update()
{
    if (!CanAdvance())
    {
        return;
    }
    const float delta = Platform::Engine::Time::DeltaTime();
    offsetx += spX * delta;
    offsety += spY * delta;
    vc = {offsetx, offsety};
    isSetUV = true;
    if (mat)
    {
        mat->SetTextureOffset("_MainTex", vc);
    }
}

void UVMoveLRUDScript::OnDestroy()
{
    if (isSetUV)
    {
        Platform::Engine::Material::Destroy(mat);
    }
}

} // namespace CorvaFramework
