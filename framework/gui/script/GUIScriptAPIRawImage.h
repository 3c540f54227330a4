#pragma once
// The "GUI" script table's role previews (the raw image preview, its model view and its model child):
// what is more than a member call (GUI.bind binds the rest, nil-guarded). Creators forward their
// arguments unchanged; for a nil preview the setters and actions do nothing and the getters answer 0,
// false, nil or the zero vector.

#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/controls/GUIRawImageModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

    static bool GetRawImageIsAnimation(const RawPtr& obj);
    static Text GetRawImageCameraData(const RawPtr& obj);

    static bool GetRawImageChildIsAnimation(const ChildPtr& obj);
};

} // namespace CorvaFramework
