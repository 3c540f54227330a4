/*
 * Assembles one log text in m_Text: the constructor writes the name and the opening brace, each
 * field adds its key and value, and Finish closes the brace. Finish must come last, because it
 * moves the text out.
 */
#include "framework/net/ProtocolDump.h"

#include "framework/text/Utf16.h"

namespace CorvaFramework
{

ProtocolDump::ProtocolDump(std::string_view name) : m_Text(name)
{
    m_Text += '{';
}

void ProtocolDump::Key(std::string_view name)
{
    if (!m_First)
    {
        m_Text += ", ";
    }
    m_First = false;
    m_Text += name;
    m_Text += '=';
}

void ProtocolDump::Secret(std::string_view name, size_t byteLength)
{
    // Only the length is passed in, so the value cannot reach the log from here; 16 bytes give
    // name=<16 bytes>.
    Key(name);
    m_Text += '<';
    m_Text += std::to_string(byteLength);
    m_Text += " bytes>";
}

void ProtocolDump::Value(const std::string& text)
{
    m_Text += '"';
    // At most 200 bytes cannot hold more than 200 characters, so such a text needs no decoding.
    if (text.size() <= MaxTextChars)
    {
        m_Text += text;
    }
    else
    {
        m_Text.append(text, 0, Utf16::PrefixBytes(text, MaxTextChars));
        m_Text += "...";
    }
    m_Text += '"';
}

void ProtocolDump::AppendSigned(int64_t value)
{
    m_Text += std::to_string(value);
}

void ProtocolDump::AppendUnsigned(uint64_t value)
{
    m_Text += std::to_string(value);
}

void ProtocolDump::AppendRecord(const BaseProtocol* record)
{
    m_Text += record ? record->Dump() : "null";
}

void ProtocolDump::AppendMore(size_t total)
{
    m_Text += ", ... (" + std::to_string(total) + " in all)";
}

std::string ProtocolDump::Finish()
{
    m_Text += '}';
    return std::move(m_Text);
}

} // namespace CorvaFramework
