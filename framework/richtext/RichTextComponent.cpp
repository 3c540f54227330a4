/*
 * Connects a mark-up model to a UI text and the child graphics that draw its images and underline.
 * Setting a text runs the model's stages, measures the result, marks the mesh dirty and makes a
 * child for each atlas in use. The later rebuild lays out the model's output text, lets the model
 * turn it into quads and link boxes, and hands the results to the children. Animation steps refill
 * the image children without a new layout. Pointer events are converted to local space and
 * answered by the model. Children are held by references that can turn empty, so they are checked
 * before use.
 */
#include "framework/richtext/RichTextComponent.h"

#include "platform/engine/EventHandlers.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <array>
#include <limits>

namespace CorvaFramework
{

using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;

void RichTextComponent::SetText(std::string text)
{
    // The two branches run in opposite order on purpose. A player's text must pass through the
    // model first, because the engine text is then given what the model kept rather than the raw
    // argument.
    if (m_PlayerTextOnly)
    {
        m_Model.SetPlayerText(text);
        Text::SetText(m_Model.text());
    }
    else
    {
        Text::SetText(text);
        m_Model.SetText(text);
    }
    // Measuring needs the new output text, and making the graphics needs the new atlas list, so
    // both come after the model has taken the text.
    ReCachePreferreSize();
    SetVerticesDirty();
    CreatSpriteGraphic();
    if (UnderLineGraphic* underline = m_Underline.Get())
    {
        underline->GetRectTransform().SetPivot(GetRectTransform().Pivot());
        underline->SetVerticesDirty();
    }
}

void RichTextComponent::ReCachePreferreSize()
{
    const float width = GetRectTransform().GetRect().width;
    // Layout is measured at the current width with a height of zero, whereas OnRebuild passes the
    // full rectangle.
    m_Model.ReCachePreferreSize(CachedTextGeneratorForLayout(), GetGenerationSettings({width, 0.0f}),
                                PixelsPerUnit());
}

// This writes to the children and leaves the text's own pivot alone. The next rebuild gives the
// graphics of the atlases in use the text's own pivot again, so a lasting change has to be made on
// the text's transform too.
void RichTextComponent::SetPivot(Vector2 pivot)
{
    if (UnderLineGraphic* underline = m_Underline.Get())
    {
        underline->GetRectTransform().SetPivot(pivot);
    }
    for (const auto& [atlas, graphic] : m_SpriteGraphicList)
    {
        if (SpriteGraphic* alive = graphic.Get())
        {
            alive->GetRectTransform().SetPivot(pivot);
        }
    }
}

void RichTextComponent::showUnderline(bool value)
{
    UnderLineGraphic* underline = m_Underline.Get();
    if (IsActiveAndEnabled() && underline != nullptr)
    {
        underline->SetEnabled(value);
    }
    // The choice is stored even while the component is inactive or has no underline yet; OnEnable
    // and Start apply it later.
    m_Model.m_showUnderline = value;
    if (IsActiveAndEnabled() && value && underline != nullptr)
    {
        underline->SetVerticesDirty();
    }
}

void RichTextComponent::SetLinkColor(Platform::Engine::Color color)
{
    m_Model.linkcolor = color;
    SetVerticesDirty();
}

void RichTextComponent::SetAllDirty()
{
    SetVerticesDirty();
    for (const auto& [atlas, graphic] : m_SpriteGraphicList)
    {
        if (SpriteGraphic* alive = graphic.Get())
        {
            alive->SetVerticesDirty();
        }
    }
}

SpriteGraphic* RichTextComponent::FindSpriteGraphic(uint64_t atlas) const
{
    const auto found = m_SpriteGraphicList.find(atlas);
    // Null means either that the atlas has no entry or that its graphic is gone.
    // CreatSpriteGraphic treats both alike and overwrites the entry with a new child.
    return found != m_SpriteGraphicList.end() ? found->second.Get() : nullptr;
}

SceneObject& RichTextComponent::CreateCoveringChild(const std::string& name)
{
    SceneObject* child = SceneObject::Create(name);
    child->SetParent(&GetSceneObject());
    child->SetLayer(GetSceneObject().Layer());
    Platform::Engine::RectTransform& rect = child->AddRectTransform();
    rect.SetPivot(GetRectTransform().Pivot());
    // With the anchors on the parent's corners, the size delta is added to the parent's own size.
    // A 200 by 50 text therefore gets a 200 by 50 child, which follows later resizing.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return *child;
}

void RichTextComponent::CreatSpriteGraphic()
{
    // An atlas listed twice finds the graphic made the first time round. Graphics of atlases that
    // dropped out of the list stay in the map, ready for reuse.
    for (const uint64_t atlas : m_Model.atlasName)
    {
        if (SpriteGraphic* existing = FindSpriteGraphic(atlas))
        {
            existing->GetRectTransform().SetPivot(GetRectTransform().Pivot());
            continue;
        }
        SceneObject& child = CreateCoveringChild(std::to_string(atlas));
        m_SpriteGraphicList[atlas] = child.AddComponent<SpriteGraphic>();
    }
}

void RichTextComponent::Start()
{
    if (!m_Underline)
    {
        if (SceneObject* child = GetSceneObject().FindChild(underLineName))
        {
            // A match that is not a direct child is not adopted, and a new underline is made below
            // instead.
            if (child->Parent() == &GetSceneObject())
            {
                m_Underline = child->GetComponent<UnderLineGraphic>();
            }
        }
    }
    if (!m_Underline)
    {
        SceneObject& child = CreateCoveringChild(underLineName);
        m_Underline = child.AddComponent<UnderLineGraphic>();
        if (UnderLineGraphic* underline = m_Underline.Get())
        {
            // OnEnable applies this flag as well, but it has nothing to apply it to while the
            // reference is empty, so a new underline takes it here.
            underline->SetEnabled(m_Model.m_showUnderline);
        }
    }
    // The first mesh is built one frame after the text is first shown at the latest.
    StartRoutine(
        [this]() -> Platform::Routine
        {
            co_await Platform::NextFrame{};
            SetVerticesDirty();
        });
}

void RichTextComponent::OnEnable()
{
    Text::OnEnable();
    for (const auto& [atlas, graphic] : m_SpriteGraphicList)
    {
        if (SpriteGraphic* alive = graphic.Get())
        {
            alive->SetEnabled(true);
        }
    }
    if (UnderLineGraphic* underline = m_Underline.Get())
    {
        underline->SetEnabled(m_Model.m_showUnderline);
    }
}

// The graphics sit on child objects of their own, so disabling this component has to switch them
// off explicitly.
void RichTextComponent::OnDisable()
{
    Text::OnDisable();
    for (const auto& [atlas, graphic] : m_SpriteGraphicList)
    {
        if (SpriteGraphic* alive = graphic.Get())
        {
            alive->SetEnabled(false);
        }
    }
    if (UnderLineGraphic* underline = m_Underline.Get())
    {
        underline->SetEnabled(false);
    }
}

void RichTextComponent::Update()
{
    // Quads are handed over again just when a frame changed, which spares the children a rebuild
    // on the other frames.
    if (m_Model.DrawSpriteAnimation(Platform::Engine::Time::DeltaTime()))
    {
        SetSpriteGraphicVerticesDirty();
    }
}

// Every graphic is emptied before it takes this build's quads, so the graphic of an atlas the new text
// no longer uses shows nothing instead of its last quads.
void RichTextComponent::SetSpriteGraphicVerticesDirty()
{
    for (const auto& [atlas, graphic] : m_SpriteGraphicList)
    {
        SpriteGraphic* alive = graphic.Get();
        if (alive == nullptr)
        {
            continue;
        }
        alive->ClearVerts();
        const auto verts = m_Model.spriteGraphicVerts.find(atlas);
        if (verts != m_Model.spriteGraphicVerts.end())
        {
            // Vertices go over in fours: eight give quads at 0 and 4, and an incomplete group at
            // the end would be skipped. Adding to i, rather than subtracting from the unsigned
            // size, keeps an empty list from wrapping round.
            for (std::size_t i = 0; i + 3 < verts->second.size(); i += 4)
            {
                alive->AddVerts(
                    {verts->second[i], verts->second[i + 1], verts->second[i + 2], verts->second[i + 3]});
            }
        }
        // Marked even when no quads were added, so that an emptied graphic is redrawn as empty.
        alive->SetVerticesDirty();
    }
}

void RichTextComponent::UpdateVisible()
{
    // The stand-in's canvas registry rebuilds the graphics marked dirty: marking is the registration.
    SetVerticesDirty();
}

Vector2 RichTextComponent::RoundingOffset(const Platform::Engine::Rect& rect) const
{
    // The point of the rectangle that the alignment names: x by its column, y by its row from the top.
    const int anchor = static_cast<int>(Alignment());
    // Alignment 5 is column 2, row 1, giving pivots 1.0 and 0.5. In a rectangle at (-50, -10)
    // measuring 100 by 20, the reference is (50, 0), the middle of the right edge.
    const float pivotX = static_cast<float>(anchor % 3) * 0.5f;
    const float pivotY = 1.0f - static_cast<float>(anchor / 3) * 0.5f;
    const Vector2 reference{rect.x + rect.width * pivotX, rect.y + rect.height * pivotY};
    // The engine snaps a point to whole pixels only on a pixel-perfect canvas; the stand-in's canvases
    // never are, so the point stays where it is and the offset is zero.
    const Vector2 snapped = reference;
    return {snapped.x - reference.x, snapped.y - reference.y};
}

void RichTextComponent::OnRebuild()
{
    if (!GetFont())
    {
        return;
    }
    if (!SupportRichText())
    {
        Text::OnRebuild();
        return;
    }
    const Platform::Engine::Rect rect = GetRectTransform().GetRect();
    // The output text is laid out, not the marked-up source, because the model's link and offset
    // ranges are vertex indices into that output. BuildMesh reads the generator, so it must be
    // populated first.
    m_MeshGenerator.Populate(m_Model.GetOutputTextValue(), GetGenerationSettings({rect.width, rect.height}));
    m_Model.BuildMesh(m_MeshGenerator, PixelsPerUnit(), FontSize(), RoundingOffset(rect));
    // A graphic draws its quads in this text's space only with this text's pivot.
    for (const auto& [atlas, verts] : m_Model.spriteGraphicVerts)
    {
        if (SpriteGraphic* graphic = FindSpriteGraphic(atlas))
        {
            graphic->GetRectTransform().SetPivot(GetRectTransform().Pivot());
        }
    }
    SetSpriteGraphicVerticesDirty();
    if (UnderLineGraphic* underline = m_Underline.Get())
    {
        UnderLine& model = underline->Model();
        model.underColor = m_Model.underColor;
        model.SetUnderLine(m_Model.underLine);
        model.linkcolor = m_Model.linkcolor;
        model.fontSize = FontSize();
    }
}

Vector2 RichTextComponent::LocalPoint(const Platform::Engine::PointerEventData& eventData) const
{
    // Through the camera of the press: under a perspective camera the screen point is a ray, met with
    // the text's plane. A ray that misses it reads a point no link holds.
    Platform::Engine::Vector2 local;
    if (!Platform::Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            GetRectTransform(), eventData.position, eventData.pressEventCamera(), local))
    {
        // Ordering comparisons with NaN are false, so no box matches. A fixed point such as (0, 0)
        // would not do, since it is the pivot and may lie inside a link.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    return local;
}

bool RichTextComponent::OnPointerClick(const Platform::Engine::PointerEventData& eventData)
{
    return m_Model.OnPointerClick(LocalPoint(eventData));
}

bool RichTextComponent::OnPointerDown(const Platform::Engine::PointerEventData& eventData)
{
    return m_Model.OnPointerDown(LocalPoint(eventData));
}

bool RichTextComponent::OnPointerUp(const Platform::Engine::PointerEventData& eventData)
{
    return m_Model.OnPointerUp(LocalPoint(eventData));
}

} // namespace CorvaFramework
