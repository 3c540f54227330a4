#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace CorvaTest
{

inline std::vector<uint8_t> ToBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The whole file as text; empty when it cannot be opened.
inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh folder below the system's temporary folder, removed with everything in it afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corva-utility-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::runtime_error("mkdtemp failed");
        }
        m_root = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The root, or a path below it, as text without a trailing "/".
    std::string Path(std::string_view relative = {}) const
    {
        return relative.empty() ? m_root.string() : (m_root / relative).string();
    }

    void Write(std::string_view relative, std::string_view content) const
    {
        const auto file = m_root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    std::string Read(std::string_view relative) const
    {
        std::ifstream in(m_root / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every file below `relative` as "path=content" and every folder as "path/", sorted.
    std::set<std::string> Tree(std::string_view relative) const
    {
        std::set<std::string> entries;
        const auto base = m_root / relative;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base))
        {
            const std::string name = std::filesystem::relative(entry.path(), base).string();
            if (entry.is_directory())
            {
                entries.insert(name + "/");
            }
            else
            {
                entries.insert(name + "=" + Read((std::filesystem::path(relative) / name).string()));
            }
        }
        return entries;
    }

private:
    std::filesystem::path m_root;
};

} // namespace CorvaTest
