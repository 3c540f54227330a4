#pragma once
// The "GUI" script face's button drag and the text readings that keep a null text apart from the
// empty one (GUI.bind binds the other control operations straight to the controls, nil-guarded, and
// their creators straight to the controls' creators).

#include <memory>
#include <optional>
#include <string>

#include "framework/gui/GUILabel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUIUrlText.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/gui/controls/GUIInputField.h"
#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/controls/GUISliderLock.h"
#include "framework/gui/controls/GUISprite.h"
#include "platform/engine/Slider.h"
#include "platform/lua/LuaBoxed.h"
#include "tables/scenes.h"

namespace CorvaFramework
{

class GUIScriptAPIControls
{
public:
    using ButtonPtr = std::shared_ptr<GUIButton>;

    using InputFieldPtr = std::shared_ptr<GUIInputField>;
    using ElementPtr = std::shared_ptr<UIElement>;

    // A button's drag as scripts start it: with no pointer data; the key is any script value. False for
    // nil.
    static bool OnDrag(const ButtonPtr& obj, const Platform::Lua::ScriptValue& key);
    // An input field's length-limit handler as scripts call it; the new text is any script value.
    static bool OnInputStrLengthLimit(const InputFieldPtr& self, const Platform::Lua::ScriptValue& newText);

    // The pointer handlers as scripts call them: the key is any script value and there is no pointer
    // data, so a handler answers what it answers without a pointer. A nil object is an error.
    static bool OnPointerClick(const std::shared_ptr<GUISprite>& self, const Platform::Lua::ScriptValue& key);
    static bool OnPointerDown(const std::shared_ptr<GUISprite>& self, const Platform::Lua::ScriptValue& key);
    static bool OnPointerUp(const std::shared_ptr<GUISprite>& self, const Platform::Lua::ScriptValue& key);
    static bool OnPointerClick(const std::shared_ptr<GUIRichText>& self,
                               const Platform::Lua::ScriptValue& key);
    static bool OnPointerDown(const std::shared_ptr<GUIRichText>& self,
                              const Platform::Lua::ScriptValue& key);
    static bool OnPointerUp(const std::shared_ptr<GUIRichText>& self, const Platform::Lua::ScriptValue& key);
    static bool OnPointerClick(const std::shared_ptr<GUIUrlText>& self,
                               const Platform::Lua::ScriptValue& key);
    static bool OnPointerClick(const std::shared_ptr<GUIRawImageTexture>& self,
                               const Platform::Lua::ScriptValue& key);

    // The slider creators with the direction as scripts pass it, an engine slider direction.
    static std::shared_ptr<GUISlider>
    CreateSlider(const std::string& key, const std::string& handle, const std::string& fill,
                 const std::string& bg, int32_t x, int32_t y, int32_t w, int32_t h, const ElementPtr& parent,
                 float value, bool interactable, GUISelectable::eTransition transition, float min, float max,
                 Platform::Engine::Slider::Direction dir, bool autoSize, bool autoDepth);
    static std::shared_ptr<GUISliderLock>
    CreateSliderLock(const std::string& key, const std::string& handle, const std::string& fill,
                     const std::string& bg, int32_t x, int32_t y, int32_t w, int32_t h,
                     const ElementPtr& parent, bool interactable, GUISelectable::eTransition transition,
                     Platform::Engine::Slider::Direction dir, bool autoSize, bool autoDepth);

    // A preview's weapon with the movement as a movement value; a script number reaches the rows bound
    // straight to the previews. Nothing for nil.
    static void ReplaceWeapon(const std::shared_ptr<GUIRawImage>& obj, int32_t weaponId, eRoleMovement move,
                              int32_t roleModelId, int64_t effectId);
    static void ReplaceWeapon(const std::shared_ptr<GUIRawImageChild>& obj, int32_t weaponId,
                              eRoleMovement move, int32_t roleModelId, int64_t effectId);

    GUIScriptAPIControls() = delete;
};

} // namespace CorvaFramework
