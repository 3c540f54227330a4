#include "framework/gui/script/GUIScriptAPIRawImage.h"

#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaEngineValues.h"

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

void GUIScriptAPIRawImage::SetRawImageModleRotation(const RawPtr& obj, Vector3 value)
{
    if (obj)
    {
        obj->ModleRotation(value);
    }
}
Api::Vector3 GUIScriptAPIRawImage::GetRawImageModleRotation(const RawPtr& obj)
{
    return obj ? obj->ModleRotation() : Vector3::zero();
}
void GUIScriptAPIRawImage::SetRawImageIsAnimation(const RawPtr& obj, bool value)
{
    if (obj)
    {
        obj->IsAnimation(value);
    }
}
bool GUIScriptAPIRawImage::GetRawImageIsAnimation(const RawPtr& obj)
{
    return obj && obj->IsAnimation();
}
void GUIScriptAPIRawImage::SetRawImageCameraData(const RawPtr& obj, const std::string& value)
{
    if (obj)
    {
        obj->CameraData(value);
    }
}
Api::Text GUIScriptAPIRawImage::GetRawImageCameraData(const RawPtr& obj)
{
    return obj ? obj->GetMemberString(GUIRawImage::EnumCameraData) : std::nullopt;
}
int32_t GUIScriptAPIRawImage::GetRawImageCameraCullingMask(const RawPtr& obj)
{
    return obj ? obj->CameraCullingMask() : 0;
}
void GUIScriptAPIRawImage::AddToCamera(const RawPtr& obj)
{
    if (obj)
    {
        obj->AddToCamera();
    }
}
void GUIScriptAPIRawImage::AddCameraCullingMask(const RawPtr& obj, eLayer layer)
{
    if (obj)
    {
        obj->AddCameraCullingMask(layer);
    }
}

// ---- model children ------------------------------------------------------------------------------

void GUIScriptAPIRawImage::SetRawImageChildModleRotation(const ChildPtr& obj, Vector3 value)
{
    if (obj)
    {
        obj->ModleRotation(value);
    }
}
Api::Vector3 GUIScriptAPIRawImage::GetRawImageChildModleRotation(const ChildPtr& obj)
{
    return obj ? obj->ModleRotation() : Vector3::zero();
}
void GUIScriptAPIRawImage::SetRawImageChildIsAnimation(const ChildPtr& obj, bool value)
{
    if (obj)
    {
        obj->IsAnimation(value);
    }
}
bool GUIScriptAPIRawImage::GetRawImageChildIsAnimation(const ChildPtr& obj)
{
    return obj && obj->IsAnimation();
}
void GUIScriptAPIRawImage::RawImageChildSetModelID(const ChildPtr& obj, int32_t id)
{
    if (obj)
    {
        obj->SetModelID(id);
    }
}

// ---- registration --------------------------------------------------------------------------------

void GUIScriptAPIRawImage::BindClasses(Platform::Lua::LuaBinder& binder)
{
    binder.Class<GUIRawImage, UIElement>("GUIRawImage");
    binder.Class<GUIRawImageModel, GUIRawImage>("GUIRawImageModel");
    binder.Class<GUIRawImageChild, UIElement>("GUIRawImageChild");
}

void GUIScriptAPIRawImage::Register(Platform::Lua::LuaTableBinder& gui)
{
    using Key = const std::string&;
    using Parent = const ElementPtr&;

    // One form per count of trailing arguments left out.
    gui.Function(
        "CreateRawImage",
        [](bool a, Key k, Key n, int32_t x, int32_t y, Parent p, int32_t lv)
        { return Api::CreateRawImage(a, k, n, x, y, p, lv); },
        [](bool a, Key k, Key n, int32_t x, int32_t y, Parent p, int32_t lv, bool ad)
        { return Api::CreateRawImage(a, k, n, x, y, p, lv, ad); },
        [](bool a, Key k, Key n, int32_t x, int32_t y, Parent p, int32_t lv, bool ad, int32_t w)
        { return Api::CreateRawImage(a, k, n, x, y, p, lv, ad, w); },
        &Api::CreateRawImage);
    gui.Function(
        "CreateRawImageModel",
        [](bool a, Key k, int32_t id, int32_t x, int32_t y, Parent p, int32_t lv)
        { return Api::CreateRawImageModel(a, k, id, x, y, p, lv); },
        [](bool a, Key k, int32_t id, int32_t x, int32_t y, Parent p, int32_t lv, bool ad)
        { return Api::CreateRawImageModel(a, k, id, x, y, p, lv, ad); },
        [](bool a, Key k, int32_t id, int32_t x, int32_t y, Parent p, int32_t lv, bool ad, int32_t w)
        { return Api::CreateRawImageModel(a, k, id, x, y, p, lv, ad, w); },
        &Api::CreateRawImageModel);
    gui.Function(
        "CreateRawImageModelWithClothId",
        [](bool a, Key k, int32_t id, int32_t x, int32_t y, Parent p, int32_t lv)
        { return Api::CreateRawImageModelWithClothId(a, k, id, x, y, p, lv); },
        [](bool a, Key k, int32_t id, int32_t x, int32_t y, Parent p, int32_t lv, bool ad)
        { return Api::CreateRawImageModelWithClothId(a, k, id, x, y, p, lv, ad); },
        [](bool a, Key k, int32_t id, int32_t x, int32_t y, Parent p, int32_t lv, bool ad, int32_t w)
        { return Api::CreateRawImageModelWithClothId(a, k, id, x, y, p, lv, ad, w); },
        [](bool a, Key k, int32_t id, int32_t x, int32_t y, Parent p, int32_t lv, bool ad, int32_t w,
           int32_t h) { return Api::CreateRawImageModelWithClothId(a, k, id, x, y, p, lv, ad, w, h); },
        &Api::CreateRawImageModelWithClothId);
    gui.Function<&Api::CreateRawImageChild>("CreateRawImageChild");
    gui.Function<&Api::CreateRawImageChildWithPool>("CreateRawImageChildWithPool");
    gui.Function(
        "CreateRawImageChildWithClothId",
        [](bool a, Key k, Key n, int32_t x, int32_t y, Parent p)
        { return Api::CreateRawImageChildWithClothId(a, k, n, x, y, p); },
        &Api::CreateRawImageChildWithClothId);

    gui.Function<&Api::SetRawImageModleRotation>("SetRawImageModleRotation");
    gui.Function<&Api::GetRawImageModleRotation>("GetRawImageModleRotation");
    gui.Function<&Api::SetRawImageIsAnimation>("SetRawImageIsAnimation");
    gui.Function<&Api::GetRawImageIsAnimation>("GetRawImageIsAnimation");
    gui.Function<&Api::SetRawImageCameraData>("SetRawImageCameraData");
    gui.Function<&Api::GetRawImageCameraData>("GetRawImageCameraData");
    gui.Function<&Api::GetRawImageCameraCullingMask>("GetRawImageCameraCullingMask");
    gui.Function<&Api::AddToCamera>("AddToCamera");
    gui.Function<&Api::AddCameraCullingMask>("AddCameraCullingMask");
    gui.Function<&Api::SetRawImageChildModleRotation>("SetRawImageChildModleRotation");
    gui.Function<&Api::GetRawImageChildModleRotation>("GetRawImageChildModleRotation");
    gui.Function<&Api::SetRawImageChildIsAnimation>("SetRawImageChildIsAnimation");
    gui.Function<&Api::GetRawImageChildIsAnimation>("GetRawImageChildIsAnimation");
    gui.Function<&Api::RawImageChildSetModelID>("RawImageChildSetModelID");
}

} // namespace CorvaFramework
