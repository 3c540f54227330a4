#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Runtime
{

// A file that an operation needs is not there. The message is the thrower's own text; the path
// travels beside it, as the runtime's exception carries it.
class FileNotFoundException : public std::runtime_error
{
public:
    FileNotFoundException(const std::string& message, std::string fileName)
        : std::runtime_error(message), m_FileName(std::move(fileName))
    {
    }

    const std::string& FileName() const noexcept { return m_FileName; }

private:
    std::string m_FileName;
};

} // namespace Platform::Runtime
