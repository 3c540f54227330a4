#pragma once
// The element data operations of the "GUI" script table that are more than a member call (GUI.bind
// binds the rest straight to UIElement). A null element does nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class UIElement;
enum class UIAnchor : int32_t;

class GUIScriptAPIData
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;

    // A script number takes the integer form when it fits it and the 64-bit form otherwise, so a large
    // id is not cut to 32 bits (a 64-bit integer object reaches UIElement::SetData as it is).
    static void SetNumber(const ElementPtr& obj, const std::string& key, double number);
    // A null key finds no datum: the empty text, as for an absent key; null for a null element.
    static std::optional<std::string> GetData(const ElementPtr& obj, const std::optional<std::string>& key);
    // Keeps the resource of a numeric key loaded once it has loaded; a malformed key raises the parse error.
    static void AddStaticResKey(const std::string& key);
    // The element's red point, made once (GUIRedPoint); nothing for a null element.
    static void AddRedPoint(const ElementPtr& obj, UIAnchor anchor, int32_t x, int32_t y);
    static void SetRedPointVisible(const ElementPtr& obj, bool isVisible);

    GUIScriptAPIData() = delete;
};

} // namespace CorvaFramework
