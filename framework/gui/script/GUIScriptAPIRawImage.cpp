/*
 * Reads a preview's camera data through GetMemberString, whose optional result can itself be null.
 */
#include "framework/gui/script/GUIScriptAPIRawImage.h"

namespace CorvaFramework
{

using Api = GUIScriptAPIRawImage;

Api::Text GUIScriptAPIRawImage::GetRawImageCameraData(const RawPtr& obj)
{
    return obj ? obj->GetMemberString(GUIRawImage::EnumCameraData) : std::nullopt;
}

} // namespace CorvaFramework
