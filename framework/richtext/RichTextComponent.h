#pragma once
// The rich text on the UI canvas: an engine text whose set text runs the mark-up stages of RichText and
// whose rebuild lays out the output text and walks it into the text mesh, the image quads of one child
// SpriteGraphic per atlas and the spans of the underline child. It animates faces once a frame and
// answers pointer events at their screen position. The rich-text GUI element owns one.

#include "framework/richtext/RichText.h"
#include "framework/richtext/SpriteGraphic.h"
#include "framework/richtext/UnderLineGraphic.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Text.h"

#include <cstdint>
#include <map>
#include <string>

namespace CorvaFramework
{

class RichTextComponent : public Platform::Engine::Text
{
public:
    // Name of the underline child.
    static constexpr const char* underLineName = "Image";

    RichText& Model() noexcept { return m_Model; }
    const RichText& Model() const noexcept { return m_Model; }

    // Runs the mark-up stages, measures the preferred size, and makes or re-pivots the graphic of each
    // atlas the text uses.
    void SetText(std::string text) override;
    // Every text set from now on was written by another player and takes the capped player-text path.
    void PlayerTextOnly(bool value) noexcept { m_PlayerTextOnly = value; }
    bool PlayerTextOnly() const noexcept { return m_PlayerTextOnly; }
    void ReCachePreferreSize();
    // The underline child and every atlas graphic take the pivot.
    void SetPivot(Platform::Engine::Vector2 pivot);
    bool showUnderline() const noexcept { return m_Model.m_showUnderline; }
    void showUnderline(bool value);
    // The link colour of texts set from now on, and of the underline at the next build.
    void SetLinkColor(Platform::Engine::Color color);
    // Marks the text and its children for rebuilding (a new own link colour, an atlas picture arrived).
    void SetAllDirty();
    // Registers the text with the canvas for a graphic rebuild.
    void UpdateVisible();

    const std::map<uint64_t, Platform::Engine::ObjectRef<SpriteGraphic>>& SpriteGraphicList() const noexcept
    {
        return m_SpriteGraphicList;
    }
    SpriteGraphic* FindSpriteGraphic(uint64_t atlas) const;
    UnderLineGraphic* Underline() const noexcept { return m_Underline.Get(); }
    // The quads of the characters from the last build.
    const std::vector<RichTextVertex>& Mesh() const noexcept { return m_Model.textMesh; }

    // Each answers true (the link callbacks get the hit link's name, or the empty name).
    bool OnPointerClick(const Platform::Engine::PointerEventData& eventData);
    bool OnPointerDown(const Platform::Engine::PointerEventData& eventData);
    bool OnPointerUp(const Platform::Engine::PointerEventData& eventData);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnRebuild() override;

private:
    // The pixel-snapped reference point of the text's alignment less the point itself.
    Platform::Engine::Vector2 RoundingOffset(const Platform::Engine::Rect& rect) const;
    void CreatSpriteGraphic();
    // A child covering this text exactly, with this text's pivot.
    Platform::Engine::SceneObject& CreateCoveringChild(const std::string& name);
    // Hands the image quads of the last build (or animation step) to their atlas graphics.
    void SetSpriteGraphicVerticesDirty();
    Platform::Engine::Vector2 LocalPoint(const Platform::Engine::PointerEventData& eventData) const;

    RichText m_Model;
    bool m_PlayerTextOnly = false;
    std::map<uint64_t, Platform::Engine::ObjectRef<SpriteGraphic>> m_SpriteGraphicList;
    Platform::Engine::ObjectRef<UnderLineGraphic> m_Underline;
    Platform::Engine::TextGenerator m_MeshGenerator;
};

} // namespace CorvaFramework
