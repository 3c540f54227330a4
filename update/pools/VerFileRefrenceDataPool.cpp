/*
 * Keeps the file reference rows in Data and converts them to and from comma-separated lines, one
 * row per line. Save feeds both writers: ToBinaryFile stores the text as it is,
 * SavePersistentBinaryFile enciphers it first. ReadPersistentBinaryFile reverses the latter and
 * borrows its line splitting from VerFileListDataPool, so both lists follow the same line rules. A
 * null Data writes nothing, while an empty one writes empty text.
 */
#include "update/pools/VerFileRefrenceDataPool.h"

#include <filesystem>
#include <span>

#include "framework/log/CDebug.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/NumberText.h"
#include "update/pools/UpdateListCipher.h"
#include "update/pools/VerFileListDataPool.h"

using CorvaFramework::CDebug;
using CorvaFramework::FileUtility;
using CorvaFramework::StringSplitUtility;
using CorvaGame::UpdateListCipher;

namespace
{

std::span<const uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

void VerFileRefrenceDataPool::Clear()
{
    if (Data)
    {
        // Empties the shared vector in place, so other holders of it see the change. A null Data
        // stays null.
        Data->clear();
    }
}

void VerFileRefrenceDataPool::Add(std::shared_ptr<VerFileRefrence> row)
{
    // Save dereferences each row without a check, so Data must never hold a null pointer. Code
    // that fills the public Data directly has to keep this rule too.
    if (!row)
    {
        return;
    }
    if (!Data)
    {
        Data = std::make_shared<Rows>();
    }
    Data->push_back(std::move(row));
}

std::shared_ptr<VerFileRefrenceDataPool::Rows>
VerFileRefrenceDataPool::Read(const std::optional<std::vector<std::string>>& lines) const
{
    // No lines give null, but lines that all turn out too short give an empty list, which
    // ReadPersistentBinaryFile reports as success.
    if (!lines || lines->empty())
    {
        return nullptr;
    }
    auto rows = std::make_shared<Rows>();
    for (const std::string& line : *lines)
    {
        const auto pieces = StringSplitUtility::SplitArray(line, ",");
        // Index 6 is the highest one used, so seven pieces are needed. "a.png,z1,m1,10,z2,m2,20"
        // just suffices and gives the lengths 10 and 20.
        if (!pieces || pieces->size() <= 6)
        {
            continue;
        }
        const std::vector<std::string>& p = *pieces;
        auto row = std::make_shared<VerFileRefrence>();
        row->FileName = p[0];
        row->AndroidZipName = p[1];
        row->AndroidMd5 = p[2];
        row->AndroidZipLength = Platform::Runtime::Parse<int64_t>(p[3]);
        row->IOSZipName = p[4];
        row->IOSMd5 = p[5];
        row->IOSZipLength = Platform::Runtime::Parse<int64_t>(p[6]);
        rows->push_back(std::move(row));
    }
    return rows;
}

std::optional<std::string> VerFileRefrenceDataPool::Save() const
{
    if (!Data)
    {
        return std::nullopt;
    }
    std::string out;
    for (const auto& row : *Data)
    {
        // The order must match the indexes in Read. Fields are not escaped, so a comma inside one
        // would shift those after it.
        out += row->FileName + "," + row->AndroidZipName + "," + row->AndroidMd5 + "," +
               std::to_string(row->AndroidZipLength) + "," + row->IOSZipName + "," + row->IOSMd5 + "," +
               std::to_string(row->IOSZipLength) + "\n";
    }
    return out;
}

void VerFileRefrenceDataPool::ToBinaryFile(const std::string& folder) const
{
    const std::optional<std::string> text = Save();
    if (!text)
    {
        return;
    }
    const std::string path = CorvaFramework::PathUtility::Combine(folder, HashName() + ".png", false);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileUtility::ReplaceFile(path, AsBytes(*text));
}

void VerFileRefrenceDataPool::SavePersistentBinaryFile(const std::string& path) const
{
    const std::optional<std::string> text = Save();
    if (!text)
    {
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The caller chooses the whole path here, and a bare file name has no parent folder to create.
    if (!folder.empty())
    {
        std::filesystem::create_directories(folder);
    }
    FileUtility::ReplaceFile(path, UpdateListCipher::Encipher(AsBytes(*text)));
}

std::string VerFileRefrenceDataPool::ReadPersistentBinaryFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        return ERR;
    }
    try
    {
        const auto bytes = FileUtility::ReadAllBytes(path);
        if (!bytes)
        {
            return ERR;
        }
        const std::vector<uint8_t> plain = UpdateListCipher::Decipher(*bytes);
        // Read into Data whatever came out: a file that holds no list leaves none.
        Data = Read(VerFileListDataPool::SplitLines(std::string(plain.begin(), plain.end())));
        return Data ? "" : ERR;
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("the file reference list " + path + " does not read: " + e.what());
        return ERR;
    }
}
