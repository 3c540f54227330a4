#pragma once
// Builds the log text of a message or record: Name{field=value, ...}. Texts are quoted, long
// texts and arrays are cut, nested records dump themselves, and secret fields show only their
// length in bytes.

#include "framework/net/ProtocolObjectPool.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace CorvaFramework
{

class ProtocolDump
{
public:
    static constexpr size_t MaxTextChars = 200;
    static constexpr size_t MaxArrayEntries = 32;

    explicit ProtocolDump(std::string_view name);

    template <class T> void Field(std::string_view name, const T& value)
    {
        Key(name);
        Value(value);
    }
    void Secret(std::string_view name, size_t byteLength);

    std::string Finish();

private:
    void Key(std::string_view name);
    void Value(const std::string& text);
    template <class T> std::enable_if_t<std::is_integral_v<T>> Value(T number)
    {
        if constexpr (std::is_signed_v<T>)
        {
            AppendSigned(number);
        }
        else
        {
            AppendUnsigned(number);
        }
    }
    template <class R> void Value(const ProtocolPtr<R>& record) { AppendRecord(record.get()); }
    template <class T> void Value(const std::vector<T>& values)
    {
        m_Text += '[';
        for (size_t i = 0; i < values.size() && i < MaxArrayEntries; ++i)
        {
            if (i > 0)
            {
                m_Text += ", ";
            }
            Value(values[i]);
        }
        if (values.size() > MaxArrayEntries)
        {
            AppendMore(values.size());
        }
        m_Text += ']';
    }
    void AppendSigned(int64_t value);
    void AppendUnsigned(uint64_t value);
    void AppendRecord(const BaseProtocol* record);
    void AppendMore(size_t total);

    std::string m_Text;
    bool m_First = true;
};

} // namespace CorvaFramework
