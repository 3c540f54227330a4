#pragma once
// The rich-text and link-text operations of the "GUI" script table (described in GUI.bind). A null
// element makes a setter or action do nothing and a getter answer its default; an element of another
// class is an argument error.

#include "platform/engine/math/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CorvaFramework
{

class UIElement;

class GUIScriptAPIRichText
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using Color = Platform::Engine::Color;

    static int32_t GetGUIRichTextPreferredWidth(const ElementPtr& obj);
    static int32_t GetGUIRichTextPreferredHeight(const ElementPtr& obj);
    static void SetGUIRichTextLinkColor(const ElementPtr& obj, Color value);
    static Color GetGUIRichTextLinkColor(const ElementPtr& obj);
    static void SetGUIRichTextShowUnderline(const ElementPtr& obj, bool value);
    static bool GetGUIRichTextShowUnderline(const ElementPtr& obj);
    static void SetSpriteMaxHeight(const ElementPtr& obj, int32_t value);
    static int32_t GetSpriteMaxHeight(const ElementPtr& obj);
    static void SetUrlColor(const ElementPtr& obj, int32_t index, int32_t r, int32_t g, int32_t b, int32_t a);
    static std::optional<std::vector<std::string>> GetUrlInfo(const ElementPtr& obj);
    static void GetReCachePreferreSize(const ElementPtr& obj);
    static void SetUrlTextLinkColor(const ElementPtr& obj, Color value);
    static Color GetUrlTextLinkColor(const ElementPtr& obj);
};

} // namespace CorvaFramework
