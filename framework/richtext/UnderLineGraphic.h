#pragma once
// The underline child of a rich or link text: an image that draws the spans its text hands to the
// underline model, redrawn in the late update after they change. It never takes clicks.

#include "framework/richtext/UrlText.h"
#include "platform/engine/Image.h"

#include <vector>

namespace CorvaFramework
{

class UnderLineGraphic : public Platform::Engine::Image
{
public:
    UnderLine& Model() noexcept { return m_Model; }
    const UnderLine& Model() const noexcept { return m_Model; }
    // The quads drawn by the last rebuild.
    const std::vector<RichTextVertex>& Mesh() const noexcept { return m_Mesh; }

    void DumpState(Platform::Engine::ComponentDump& out) const override;

protected:
    void Awake() override { SetRaycastTarget(false); }
    void Start() override { SetRaycastTarget(false); }
    void LateUpdate() override;
    void OnRebuild() override { m_Mesh = m_Model.OnPopulateMesh(); }

private:
    UnderLine m_Model;
    std::vector<RichTextVertex> m_Mesh;
};

} // namespace CorvaFramework
