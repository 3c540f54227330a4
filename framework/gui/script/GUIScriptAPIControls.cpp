#include "framework/gui/script/GUIScriptAPIControls.h"

#include "platform/lua/LuaBinder.h"

namespace CorvaFramework
{

bool GUIScriptAPIControls::OnDrag(const ButtonPtr& obj, const Platform::Lua::ScriptValue& key)
{
    return obj && obj->OnDrag(key.value, nullptr);
}

bool GUIScriptAPIControls::OnInputStrLengthLimit(const InputFieldPtr& self,
                                                 const Platform::Lua::ScriptValue& newText)
{
    // As a member call: a nil object is an error.
    Platform::Lua::Detail::RequireSelf(self.get());
    return self->OnInputStrLengthLimit(newText.value);
}

namespace
{

template <class Element, class Handler>
bool CallPointerHandler(const std::shared_ptr<Element>& self, const Platform::Lua::ScriptValue& key,
                        Handler handler)
{
    Platform::Lua::Detail::RequireSelf(self.get());
    return ((*self).*handler)(key.value, nullptr);
}

} // namespace

bool GUIScriptAPIControls::OnPointerClick(const std::shared_ptr<GUISprite>& self,
                                          const Platform::Lua::ScriptValue& key)
{
    return CallPointerHandler(self, key, &GUISprite::OnPointerClick);
}

bool GUIScriptAPIControls::OnPointerDown(const std::shared_ptr<GUISprite>& self,
                                         const Platform::Lua::ScriptValue& key)
{
    return CallPointerHandler(self, key, &GUISprite::OnPointerDown);
}

bool GUIScriptAPIControls::OnPointerUp(const std::shared_ptr<GUISprite>& self,
                                       const Platform::Lua::ScriptValue& key)
{
    return CallPointerHandler(self, key, &GUISprite::OnPointerUp);
}

bool GUIScriptAPIControls::OnPointerClick(const std::shared_ptr<GUIRichText>& self,
                                          const Platform::Lua::ScriptValue& key)
{
    return CallPointerHandler(self, key, &GUIRichText::OnPointerClick);
}

bool GUIScriptAPIControls::OnPointerDown(const std::shared_ptr<GUIRichText>& self,
                                         const Platform::Lua::ScriptValue& key)
{
    return CallPointerHandler(self, key, &GUIRichText::OnPointerDown);
}

bool GUIScriptAPIControls::OnPointerUp(const std::shared_ptr<GUIRichText>& self,
                                       const Platform::Lua::ScriptValue& key)
{
    return CallPointerHandler(self, key, &GUIRichText::OnPointerUp);
}

bool GUIScriptAPIControls::OnPointerClick(const std::shared_ptr<GUIUrlText>& self,
                                          const Platform::Lua::ScriptValue& key)
{
    return CallPointerHandler(self, key, &GUIUrlText::OnPointerClick);
}

bool GUIScriptAPIControls::OnPointerClick(const std::shared_ptr<GUIRawImageTexture>& self,
                                          const Platform::Lua::ScriptValue& key)
{
    return CallPointerHandler(self, key, &GUIRawImageTexture::OnPointerClick);
}

std::shared_ptr<GUISlider>
GUIScriptAPIControls::CreateSlider(const std::string& key, const std::string& handle, const std::string& fill,
                                   const std::string& bg, int32_t x, int32_t y, int32_t w, int32_t h,
                                   const ElementPtr& parent, float value, bool interactable,
                                   GUISelectable::eTransition transition, float min, float max,
                                   Platform::Engine::Slider::Direction dir, bool autoSize, bool autoDepth)
{
    return GUISlider::CreateSlider(key, handle, fill, bg, x, y, w, h, parent, value, interactable, transition,
                                   min, max, static_cast<int32_t>(dir), autoSize, autoDepth);
}

std::shared_ptr<GUISliderLock>
GUIScriptAPIControls::CreateSliderLock(const std::string& key, const std::string& handle,
                                       const std::string& fill, const std::string& bg, int32_t x, int32_t y,
                                       int32_t w, int32_t h, const ElementPtr& parent, bool interactable,
                                       GUISelectable::eTransition transition,
                                       Platform::Engine::Slider::Direction dir, bool autoSize, bool autoDepth)
{
    return GUISliderLock::CreateSliderLock(key, handle, fill, bg, x, y, w, h, parent, interactable,
                                           transition, static_cast<int32_t>(dir), autoSize, autoDepth);
}

void GUIScriptAPIControls::ReplaceWeapon(const std::shared_ptr<GUIRawImage>& obj, int32_t weaponId,
                                         eRoleMovement move, int32_t roleModelId, int64_t effectId)
{
    if (obj)
    {
        obj->ReplaceWeapon(weaponId, static_cast<int32_t>(move), roleModelId, effectId);
    }
}

void GUIScriptAPIControls::ReplaceWeapon(const std::shared_ptr<GUIRawImageChild>& obj, int32_t weaponId,
                                         eRoleMovement move, int32_t roleModelId, int64_t effectId)
{
    if (obj)
    {
        obj->ReplaceWeapon(weaponId, static_cast<int32_t>(move), roleModelId, effectId);
    }
}

} // namespace CorvaFramework
