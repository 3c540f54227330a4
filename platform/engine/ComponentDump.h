#pragma once

#include <string>
#include <string_view>

namespace Platform::Engine
{

// What a component shows of itself in the scene and UI dumps (Component::DumpState): "key=value" entries
// in the order written, numbers and booleans in the runtime's invariant text.
class ComponentDump
{
public:
    void Value(std::string_view key, std::string_view text);
    void Value(std::string_view key, const char* text) { Value(key, std::string_view(text)); }
    void Value(std::string_view key, bool value);
    void Value(std::string_view key, float value);
    void Value(std::string_view key, int value);
    // Quoted, with quotes, backslashes and line breaks escaped.
    void Text(std::string_view key, std::string_view text);
    // A password or key: never the text itself, a fixed mask of eight '*' (an empty secret shows as "").
    void Secret(std::string_view key, std::string_view text);

    bool Empty() const noexcept { return m_text.empty(); }
    // "key=value, key=value".
    const std::string& Str() const noexcept { return m_text; }

    static constexpr std::string_view Mask = "********";

private:
    void Key(std::string_view key);

    std::string m_text;
};

class Object;

// The readable class name of an engine object, such as "Platform::Engine::Image", as the dumps show it.
std::string ClassNameOf(const Object& object);

} // namespace Platform::Engine
