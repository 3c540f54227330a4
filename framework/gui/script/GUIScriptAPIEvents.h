#pragma once
// The element event operations of the "GUI" script table: script functions per element event and white
// lists. Null elements do nothing. The GUI script API's registration calls Register with its table.

#include "framework/gui/UIEventType.h"

#include <memory>
#include <string>

namespace Platform::Lua
{
class LuaTableBinder;
} // namespace Platform::Lua

namespace CorvaFramework
{

class UIElement;

class GUIScriptAPIEvents
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;

    static void RegisterUIEvent(const ElementPtr& obj, ULE eventType, const std::string& script,
                                const std::string& method);
    static void RegisterUIEvent(const ElementPtr& obj, UCE eventType, const std::string& script,
                                const std::string& method);
    static void UnRegisterUIEvent(const ElementPtr& obj, ULE eventType, const std::string& script,
                                  const std::string& method);
    static void UnRegisterUIEvent(const ElementPtr& obj, UCE eventType, const std::string& script,
                                  const std::string& method);
    // A guid text that is not a number becomes the calling script's error.
    static void AddWhiteName(const ElementPtr& obj, const std::string& guid);

    // The enumerations "UCE" and "ULE", and the operations above in `gui` (the logic-event form of a
    // shared name is tried first).
    static void Register(Platform::Lua::LuaTableBinder& gui);

    GUIScriptAPIEvents() = delete;
};

} // namespace CorvaFramework
