/*
 * Holds no data or behaviour of its own: implementers supply every operation, and the virtual
 * destructor lets an object be destroyed correctly through a pointer to this interface.
 */
#pragma once

#include <string>

namespace CorvaFramework
{

// A configuration object that lives in a file.
class IConfig
{
public:
    virtual ~IConfig() = default;

    virtual void SetFileDirectory(const std::string& directory) = 0;
    virtual void SetFileName(const std::string& name) = 0;
    virtual bool Load() = 0;
    virtual bool Save() = 0;
    virtual void Release() = 0;
    virtual std::string GetFilePath() const = 0;
    virtual std::string GetFileDirectory() const = 0;
    virtual std::string GetFileName() const = 0;
};

} // namespace CorvaFramework
