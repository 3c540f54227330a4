#pragma once
// Shapes of a streaming reader and writer of records with an error collector; subclasses do the work.

#include <optional>
#include <string>
#include <string_view>

#include "framework/text/TextEncoding.h"
#include "platform/runtime/Format.h"

namespace CorvaFramework
{

// The errors of one pass, one a line.
class DataErrorCollector
{
public:
    // The format filled with the arguments ("{0}" style) when there are any, else the format itself.
    template <class... A> void PushError(std::string_view format, const A&... args)
    {
        std::string message;
        if constexpr (sizeof...(A) == 0)
        {
            message = std::string(format);
        }
        else
        {
            message = Platform::Runtime::Format(format, args...);
        }
        if (m_Error)
        {
            *m_Error += "\n" + message;
        }
        else
        {
            m_Error = std::move(message);
        }
    }
    std::string Error() const { return m_Error.value_or(std::string()); }

protected:
    void ClearErrors() { m_Error.reset(); }

private:
    std::optional<std::string> m_Error;
};

template <class T> class DataParser : public DataErrorCollector
{
public:
    virtual ~DataParser() = default;
    // Starts a pass with no errors.
    virtual bool Begin(const std::string& /*path*/, const TextEncoding& /*encoding*/)
    {
        ClearErrors();
        return true;
    }
    virtual void End() {}
    virtual int Next(T& value)
    {
        value = T{};
        return 0;
    }
};

} // namespace CorvaFramework
