/*
 * Builds a raw image preview of one model and lets callers animate it. Both public factories pass
 * their arguments to Make, which creates the view, then its child, and last hands the child the
 * model id. The child is kept as the view's Prefab, and PlayAnimation later reaches it through
 * that same slot.
 */
#include "framework/gui/controls/GUIRawImageModel.h"

#include "framework/gui/controls/GUIRawImageChild.h"

namespace CorvaFramework
{

std::shared_ptr<GUIRawImageModel> GUIRawImageModel::Make(bool isAnimation, const std::string& key,
                                                         int32_t ModelId, int32_t x, int32_t y,
                                                         const ElementPtr& parent, int32_t lv, bool autoDepth,
                                                         int32_t w, int32_t h, const int32_t* clothId)
{
    const int32_t edge = TextureEdge(lv);
    // One non-zero side is enough to count as a given size: w 200 with h 0 makes a view of 200 by
    // 0, not one of the texture edge.
    const bool sized = w != 0 || h != 0;
    auto view =
        UIElement::Create<GUIRawImageModel>(key, parent, x, y, sized ? w : edge, sized ? h : edge, autoDepth);
    view->imgSize(edge);
    view->IsAnimation(isAnimation);
    if (ModelId == 0)
    {
        return view;
    }
    // The pointer tells "no cloth" apart from cloth id 0: a 0 given to
    // CreateRawImageModelWithClothId still takes the cloth path.
    const auto child =
        clothId != nullptr
            ? GUIRawImageChild::CreateRawImageChildWithClothId(isAnimation, key, "", 0, 0, view, *clothId)
            : GUIRawImageChild::CreateRawImageChild(isAnimation, key, "", 0, 0, view);
    view->Prefab(child);
    if (child)
    {
        child->SetModelID(ModelId);
    }
    return view;
}

std::shared_ptr<GUIRawImageModel> GUIRawImageModel::CreateRawImageModel(bool isAnimation,
                                                                        const std::string& key,
                                                                        int32_t ModelId, int32_t x, int32_t y,
                                                                        const ElementPtr& parent, int32_t lv,
                                                                        bool autoDepth, int32_t w, int32_t h)
{
    return Make(isAnimation, key, ModelId, x, y, parent, lv, autoDepth, w, h, nullptr);
}

std::shared_ptr<GUIRawImageModel>
GUIRawImageModel::CreateRawImageModelWithClothId(bool isAnimation, const std::string& key, int32_t ModelId,
                                                 int32_t x, int32_t y, const ElementPtr& parent, int32_t lv,
                                                 bool autoDepth, int32_t w, int32_t h, int32_t clothId)
{
    // Points at this call's own parameter, so Make may read it only before it returns and must not
    // keep it.
    return Make(isAnimation, key, ModelId, x, y, parent, lv, autoDepth, w, h, &clothId);
}

void GUIRawImageModel::PlayAnimation(int32_t type)
{
    if (const auto child = Prefab())
    {
        child->PlayAnimation(type);
    }
}

} // namespace CorvaFramework
