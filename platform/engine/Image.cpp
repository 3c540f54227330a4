/*
 * Keeps the settings of a sprite graphic and works out its sizes in canvas units; nothing is drawn
 * here. The setters hand their field and the new value to Change. SetNativeSize, PreferredWidth
 * and PreferredHeight all divide sprite pixels by PixelsPerUnit, so they scale alike. DumpState
 * adds the image's settings after those of Graphic.
 */
#include "platform/engine/Image.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine
{

namespace
{

constexpr float CanvasPixelsPerUnit = 100.0f;

const char* TypeName(Image::Type type)
{
    switch (type)
    {
    case Image::Type::Simple:
        return "Simple";
    case Image::Type::Sliced:
        return "Sliced";
    case Image::Type::Tiled:
        return "Tiled";
    case Image::Type::Filled:
        return "Filled";
    }
    // Reached when an int that matches no enumerator was cast to Type.
    return "?";
}

const char* MethodName(Image::FillMethod method)
{
    switch (method)
    {
    case Image::FillMethod::Horizontal:
        return "Horizontal";
    case Image::FillMethod::Vertical:
        return "Vertical";
    case Image::FillMethod::Radial90:
        return "Radial90";
    case Image::FillMethod::Radial180:
        return "Radial180";
    case Image::FillMethod::Radial360:
        return "Radial360";
    }
    return "?";
}

} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite)
{
    Change(m_sprite, std::move(sprite));
}

void Image::SetType(Type type)
{
    Change(m_type, type);
}

void Image::SetFillMethod(FillMethod method)
{
    Change(m_fillMethod, method);
}

void Image::SetFillOrigin(int origin)
{
    Change(m_fillOrigin, origin);
}

void Image::SetFillAmount(float amount)
{
    // NaN is tested first because both comparisons in std::clamp are false for it, so it would
    // come back unchanged.
    Change(m_fillAmount, std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f));
}

void Image::SetFillClockwise(bool clockwise)
{
    Change(m_fillClockwise, clockwise);
}

void Image::SetPreserveAspect(bool preserve)
{
    Change(m_preserveAspect, preserve);
}

void Image::SetMaterial(std::shared_ptr<Material> material)
{
    Change(m_material, std::move(material));
}

float Image::PixelsPerUnit() const noexcept
{
    // A sprite of 200 pixels per unit gives 2, so its 300 pixels span 150 canvas units.
    return m_sprite ? m_sprite->PixelsPerUnit() / CanvasPixelsPerUnit : 1.0f;
}

void Image::SetNativeSize()
{
    if (m_sprite)
    {
        const Rect rect = m_sprite->GetRect();
        GetRectTransform().SetSizeDelta(Vector2(rect.width, rect.height) / PixelsPerUnit());
    }
}

float Image::PreferredWidth() const noexcept
{
    if (!m_sprite)
    {
        return 0.0f;
    }
    // A sliced or tiled middle can shrink to nothing, so only the two side borders count: 12 and 8
    // pixels at a ratio of 2 give 10.
    const float pixels = m_type == Type::Sliced || m_type == Type::Tiled
                             ? m_sprite->Border().x + m_sprite->Border().z
                             : m_sprite->GetRect().width;
    return pixels / PixelsPerUnit();
}

float Image::PreferredHeight() const noexcept
{
    if (!m_sprite)
    {
        return 0.0f;
    }
    // Same rule as the width, with the other two border components; a sliced sprite without a
    // border gives 0.
    const float pixels = m_type == Type::Sliced || m_type == Type::Tiled
                             ? m_sprite->Border().y + m_sprite->Border().w
                             : m_sprite->GetRect().height;
    return pixels / PixelsPerUnit();
}

void Image::DumpState(ComponentDump& out) const
{
    Graphic::DumpState(out);
    if (m_sprite)
    {
        out.Text("sprite", m_sprite->Name());
    }
    if (m_type != Type::Simple)
    {
        out.Value("type", TypeName(m_type));
    }
    // The fill settings are stored under any type, but are written only where they have an effect.
    if (m_type == Type::Filled)
    {
        out.Value("fillMethod", MethodName(m_fillMethod));
        out.Value("fillOrigin", m_fillOrigin);
        out.Value("fillAmount", m_fillAmount);
    }
    if (m_material)
    {
        out.Text("material", m_material->Name());
    }
}

} // namespace Platform::Engine
