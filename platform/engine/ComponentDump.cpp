/*
 * Builds the dump as one string of key=value entries. Each writer calls Key first, which adds the
 * separator and the key, and then appends its value directly, so a new writer must keep that
 * order.
 */
#include "platform/engine/ComponentDump.h"

#include "platform/engine/detail/TypeName.h"
#include "platform/runtime/NumberText.h"

namespace Platform::Engine
{

void ComponentDump::Key(std::string_view key)
{
    if (!m_text.empty())
    {
        m_text.append(", ");
    }
    m_text.append(key).append("=");
}

// The text goes in as it is, so a comma or line break in it would blur the entries; Text quotes
// and escapes.
void ComponentDump::Value(std::string_view key, std::string_view text)
{
    Key(key);
    m_text.append(text);
}

void ComponentDump::Value(std::string_view key, bool value)
{
    Key(key);
    Runtime::AppendBoolean(m_text, value);
}

void ComponentDump::Value(std::string_view key, float value)
{
    Key(key);
    Runtime::AppendNumber(m_text, value);
}

void ComponentDump::Value(std::string_view key, int value)
{
    Key(key);
    Runtime::AppendInteger(m_text, static_cast<std::int64_t>(value), 4);
}

void ComponentDump::Text(std::string_view key, std::string_view text)
{
    Key(key);
    m_text.push_back('"');
    for (const char c : text)
    {
        switch (c)
        {
        case '"':
            m_text.append("\\\"");
            break;
        // Escaped as well, so that a backslash followed by an n stays distinct from a real line
        // break.
        case '\\':
            m_text.append("\\\\");
            break;
        case '\n':
            m_text.append("\\n");
            break;
        case '\r':
            m_text.append("\\r");
            break;
        default:
            m_text.push_back(c);
        }
    }
    m_text.push_back('"');
}

void ComponentDump::Secret(std::string_view key, std::string_view text)
{
    Key(key);
    m_text.push_back('"');
    // One character or fifty give the same mask, so the length does not show either.
    if (!text.empty())
    {
        m_text.append(Mask);
    }
    m_text.push_back('"');
}

std::string ClassNameOf(const Object& object)
{
    return detail::TypeNameOf(object);
}

} // namespace Platform::Engine
