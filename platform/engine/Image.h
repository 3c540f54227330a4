#pragma once

#include "platform/engine/Graphic.h"
#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"

#include <memory>

namespace Platform::Engine
{

// A graphic that shows a sprite: whole (simple), with its border kept and the middle stretched (sliced),
// repeated (tiled), or partly by a fill amount along a fill method from a fill origin (filled).
class Image : public Graphic
{
public:
    enum class Type : int
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3,
    };
    enum class FillMethod : int
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    };

    const std::shared_ptr<Sprite>& GetSprite() const noexcept { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const noexcept { return m_type; }
    void SetType(Type type);
    FillMethod GetFillMethod() const noexcept { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    // Which edge or corner the fill starts from; its numbering depends on the fill method.
    int FillOrigin() const noexcept { return m_fillOrigin; }
    void SetFillOrigin(int origin);
    float FillAmount() const noexcept { return m_fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool FillClockwise() const noexcept { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise);
    bool PreserveAspect() const noexcept { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);
    // Null: the default look.
    const std::shared_ptr<Material>& GetMaterial() const noexcept { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material);

    // The sprite has a border (what sliced drawing needs).
    bool HasBorder() const noexcept { return m_sprite && m_sprite->HasBorder(); }
    // Sprite pixels per canvas unit (the canvas counts 100 pixels per unit); 1 without a sprite.
    float PixelsPerUnit() const noexcept;
    // Sizes the rectangle to the sprite's pixels over PixelsPerUnit; nothing without a sprite.
    void SetNativeSize();
    // What a layout would give the image: the sprite's size (sliced and tiled: its border) over
    // PixelsPerUnit; 0 without a sprite.
    float PreferredWidth() const noexcept;
    float PreferredHeight() const noexcept;

    void DumpState(ComponentDump& out) const override;

private:
    std::shared_ptr<Sprite> m_sprite;
    std::shared_ptr<Material> m_material;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};

} // namespace Platform::Engine
