#pragma once
// The element data, tween and kept-resource operations of the "GUI" script table. Null elements do
// nothing and GetData answers null for them. The GUI script API's registration calls Register with its
// table.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Lua
{
class LuaTableBinder;
} // namespace Platform::Lua

namespace CorvaFramework
{

class UIElement;

class GUIScriptAPIData
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;

    static std::optional<std::string> GetData(const ElementPtr& obj, const std::string& key);
    static void SetData(const ElementPtr& obj, const std::string& key, int32_t data);
    static void SetData(const ElementPtr& obj, const std::string& key, uint64_t data);
    static void SetData(const ElementPtr& obj, const std::string& key, const std::string& data);
    static void PlayTween(const ElementPtr& obj, const std::string& key, const std::string& tween);
    static void StopTween(const ElementPtr& obj, const std::string& key);
    // Keeps the resource of a numeric key loaded once it has loaded; a malformed key raises the parse error.
    static void AddStaticResKey(const std::string& key);

    static void Register(Platform::Lua::LuaTableBinder& gui);
};

} // namespace CorvaFramework
