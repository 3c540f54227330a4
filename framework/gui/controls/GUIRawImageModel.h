#pragma once
// The model view: a raw image preview whose model child is chosen from a model id (and optionally a
// cloth id) through the avatar model table rather than by an object template name.

#include "framework/gui/controls/GUIRawImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaFramework
{

class GUIRawImageModel : public GUIRawImage
{
public:
    // Size 0 by 0 takes the texture edge of lv; ModelId 0 makes no model child.
    static std::shared_ptr<GUIRawImageModel> CreateRawImageModel(bool isAnimation, const std::string& key,
                                                                 int32_t ModelId, int32_t x, int32_t y,
                                                                 const ElementPtr& parent, int32_t lv,
                                                                 bool autoDepth, int32_t w, int32_t h);
    // The same; the child resolves the cloth's resource through the script table reader first.
    static std::shared_ptr<GUIRawImageModel>
    CreateRawImageModelWithClothId(bool isAnimation, const std::string& key, int32_t ModelId, int32_t x,
                                   int32_t y, const ElementPtr& parent, int32_t lv, bool autoDepth, int32_t w,
                                   int32_t h, int32_t clothId);

    // Plays the role movement on the model child; nothing without one.
    void PlayAnimation(int32_t type);

private:
    static std::shared_ptr<GUIRawImageModel> Make(bool isAnimation, const std::string& key, int32_t ModelId,
                                                  int32_t x, int32_t y, const ElementPtr& parent, int32_t lv,
                                                  bool autoDepth, int32_t w, int32_t h,
                                                  const int32_t* clothId);
};

} // namespace CorvaFramework
