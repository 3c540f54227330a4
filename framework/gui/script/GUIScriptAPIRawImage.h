#pragma once
// The "GUI" script table's role previews: the raw image preview, its model view and its model child.
// Creators forward their arguments unchanged; for a nil preview the setters and actions do nothing and
// the getters answer 0, false, nil or the zero vector. The GUI script API's registration calls
// BindClasses, then Register.

#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/controls/GUIRawImageModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Lua
{
class LuaBinder;
class LuaTableBinder;
} // namespace Platform::Lua

namespace CorvaFramework
{

class GUIScriptAPIRawImage
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using RawPtr = std::shared_ptr<GUIRawImage>;
    using ModelPtr = std::shared_ptr<GUIRawImageModel>;
    using ChildPtr = std::shared_ptr<GUIRawImageChild>;
    using Vector3 = UIElement::Vector3;
    using Text = std::optional<std::string>;

    static RawPtr CreateRawImage(bool isAnimation, const std::string& key, const std::string& PrefabName,
                                 int32_t x, int32_t y, const ElementPtr& parent, int32_t lv,
                                 bool autoDepth = false, int32_t w = 0, int32_t h = 0);
    static ModelPtr CreateRawImageModel(bool isAnimation, const std::string& key, int32_t ModelId, int32_t x,
                                        int32_t y, const ElementPtr& parent, int32_t lv,
                                        bool autoDepth = false, int32_t w = 0, int32_t h = 0);
    static ModelPtr CreateRawImageModelWithClothId(bool isAnimation, const std::string& key, int32_t ModelId,
                                                   int32_t x, int32_t y, const ElementPtr& parent, int32_t lv,
                                                   bool autoDepth = false, int32_t w = 0, int32_t h = 0,
                                                   int32_t clothId = 0);
    static ChildPtr CreateRawImageChild(bool isAnimation, const std::string& key,
                                        const std::string& PrefabName, int32_t x, int32_t y,
                                        const ElementPtr& parent);
    static ChildPtr CreateRawImageChildWithPool(bool isAnimation, const std::string& key,
                                                const std::string& PrefabName, int32_t x, int32_t y,
                                                const ElementPtr& parent);
    static ChildPtr CreateRawImageChildWithClothId(bool isAnimation, const std::string& key,
                                                   const std::string& PrefabName, int32_t x, int32_t y,
                                                   const ElementPtr& parent, int32_t clothId = 0);

    static void SetRawImageModleRotation(const RawPtr& obj, Vector3 value);
    static Vector3 GetRawImageModleRotation(const RawPtr& obj);
    static void SetRawImageIsAnimation(const RawPtr& obj, bool value);
    static bool GetRawImageIsAnimation(const RawPtr& obj);
    static void SetRawImageCameraData(const RawPtr& obj, const std::string& value);
    static Text GetRawImageCameraData(const RawPtr& obj);
    static int32_t GetRawImageCameraCullingMask(const RawPtr& obj);
    static void AddToCamera(const RawPtr& obj);
    static void AddCameraCullingMask(const RawPtr& obj, eLayer layer);

    static void SetRawImageChildModleRotation(const ChildPtr& obj, Vector3 value);
    static Vector3 GetRawImageChildModleRotation(const ChildPtr& obj);
    static void SetRawImageChildIsAnimation(const ChildPtr& obj, bool value);
    static bool GetRawImageChildIsAnimation(const ChildPtr& obj);
    static void RawImageChildSetModelID(const ChildPtr& obj, int32_t id);

    static void BindClasses(Platform::Lua::LuaBinder& binder);
    static void Register(Platform::Lua::LuaTableBinder& gui);
};

} // namespace CorvaFramework
