#pragma once
// Where a config's file lives: "<full type name>.xml" in the working folder until told otherwise. The
// directory is kept with "/" separators and a trailing "/", and the path is directory + "/" + name
// (two separators at the join, which file access accepts).

#include <filesystem>
#include <string>
#include <system_error>

#include "framework/base/TypeName.h"
#include "framework/config/IConfig.h"
#include "framework/utility/PathUtility.h"

namespace CorvaFramework
{

template <class T> class CConfig : public IConfig
{
public:
    static constexpr const char* m_FileExt = ".xml";

    CConfig()
    {
        CConfig::SetFileName(FullTypeNameOf<T>() + m_FileExt);
        std::error_code error;
        CConfig::SetFileDirectory(std::filesystem::current_path(error).string());
    }

    void SetFileDirectory(const std::string& directory) override
    {
        m_FileDirectory = PathUtility::FixedPathSeparators(directory, true);
        m_FilePath = m_FileDirectory + "/" + m_FileName;
    }
    void SetFileName(const std::string& name) override
    {
        m_FileName = name;
        m_FilePath = m_FileDirectory + "/" + m_FileName;
    }
    bool Load() override { return true; }
    bool Save() override { return true; }
    void Release() override {}
    std::string GetFilePath() const override { return m_FilePath; }
    std::string GetFileDirectory() const override { return m_FileDirectory; }
    std::string GetFileName() const override { return m_FileName; }

private:
    std::string m_FileDirectory;
    std::string m_FilePath;
    std::string m_FileName;
};

} // namespace CorvaFramework
