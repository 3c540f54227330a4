#pragma once
// The link text on the UI canvas: an engine text whose text may begin with one link mark-up. A set text
// or link colour rebuilds the output text; the rebuild lays it out, measures the link and hands its
// spans to the underline graphic found on the object or below it when the text first starts.

#include "framework/richtext/UnderLineGraphic.h"
#include "framework/richtext/UrlText.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Text.h"

namespace CorvaFramework
{

class UrlTextComponent : public Platform::Engine::Text
{
public:
    UrlText& Model() noexcept { return m_Model; }
    const UrlText& Model() const noexcept { return m_Model; }

    void SetText(std::string text) override;
    void SetLinkColor(Platform::Engine::Color color);
    UnderLineGraphic* Underline() const noexcept { return m_Underline.Get(); }
    void Underline(UnderLineGraphic* underline);
    const std::vector<RichTextVertex>& Mesh() const noexcept { return m_Model.Mesh(); }

    // True only when a link was hit (its callback then has the name).
    bool OnPointerClick(const Platform::Engine::PointerEventData& eventData) const;

protected:
    void Start() override;
    void OnRebuild() override;

private:
    // Output text, link and mesh marks, as every change of the text or its look does.
    void Refresh();

    UrlText m_Model;
    Platform::Engine::ObjectRef<UnderLineGraphic> m_Underline;
    Platform::Engine::TextGenerator m_MeshGenerator;
};

} // namespace CorvaFramework
