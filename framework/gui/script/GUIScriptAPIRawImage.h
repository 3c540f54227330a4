#pragma once
// The "GUI" script table's role previews (the raw image preview, its model view and its model child):
// what is more than a member call (GUI.bind binds the rest, nil-guarded, and the creators to the
// previews' own). For a nil preview the camera data reads nil.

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

    static Text GetRawImageCameraData(const RawPtr& obj);
};

} // namespace CorvaFramework
