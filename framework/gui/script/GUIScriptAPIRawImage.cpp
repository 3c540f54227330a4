#include "framework/gui/script/GUIScriptAPIRawImage.h"

namespace CorvaFramework
{

using Api = GUIScriptAPIRawImage;

// ---- creators ------------------------------------------------------------------------------------

Api::RawPtr GUIScriptAPIRawImage::CreateRawImage(bool isAnimation, const std::string& key,
                                                 const std::string& PrefabName, int32_t x, int32_t y,
                                                 const ElementPtr& parent, int32_t lv, bool autoDepth,
                                                 int32_t w, int32_t h)
{
    return GUIRawImage::CreateRawImage(isAnimation, key, PrefabName, x, y, parent, lv, autoDepth, w, h);
}

Api::ModelPtr GUIScriptAPIRawImage::CreateRawImageModel(bool isAnimation, const std::string& key,
                                                        int32_t ModelId, int32_t x, int32_t y,
                                                        const ElementPtr& parent, int32_t lv, bool autoDepth,
                                                        int32_t w, int32_t h)
{
    return GUIRawImageModel::CreateRawImageModel(isAnimation, key, ModelId, x, y, parent, lv, autoDepth, w,
                                                 h);
}

Api::ModelPtr GUIScriptAPIRawImage::CreateRawImageModelWithClothId(bool isAnimation, const std::string& key,
                                                                   int32_t ModelId, int32_t x, int32_t y,
                                                                   const ElementPtr& parent, int32_t lv,
                                                                   bool autoDepth, int32_t w, int32_t h,
                                                                   int32_t clothId)
{
    return GUIRawImageModel::CreateRawImageModelWithClothId(isAnimation, key, ModelId, x, y, parent, lv,
                                                            autoDepth, w, h, clothId);
}

Api::ChildPtr GUIScriptAPIRawImage::CreateRawImageChild(bool isAnimation, const std::string& key,
                                                        const std::string& PrefabName, int32_t x, int32_t y,
                                                        const ElementPtr& parent)
{
    return GUIRawImageChild::CreateRawImageChild(isAnimation, key, PrefabName, x, y, parent);
}

Api::ChildPtr GUIScriptAPIRawImage::CreateRawImageChildWithPool(bool isAnimation, const std::string& key,
                                                                const std::string& PrefabName, int32_t x,
                                                                int32_t y, const ElementPtr& parent)
{
    return GUIRawImageChild::CreateRawImageChildWithPool(isAnimation, key, PrefabName, x, y, parent);
}

Api::ChildPtr GUIScriptAPIRawImage::CreateRawImageChildWithClothId(bool isAnimation, const std::string& key,
                                                                   const std::string& PrefabName, int32_t x,
                                                                   int32_t y, const ElementPtr& parent,
                                                                   int32_t clothId)
{
    return GUIRawImageChild::CreateRawImageChildWithClothId(isAnimation, key, PrefabName, x, y, parent,
                                                            clothId);
}

// ---- previews ------------------------------------------------------------------------------------

bool GUIScriptAPIRawImage::GetRawImageIsAnimation(const RawPtr& obj)
{
    return obj && obj->IsAnimation();
}
Api::Text GUIScriptAPIRawImage::GetRawImageCameraData(const RawPtr& obj)
{
    return obj ? obj->GetMemberString(GUIRawImage::EnumCameraData) : std::nullopt;
}
// ---- model children ------------------------------------------------------------------------------

bool GUIScriptAPIRawImage::GetRawImageChildIsAnimation(const ChildPtr& obj)
{
    return obj && obj->IsAnimation();
}

} // namespace CorvaFramework
