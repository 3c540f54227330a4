#pragma once
// The holder of the file reference list: which zip package delivers a file of the file list. Plain text
// on the servers, one "," row per file and no header; an enciphered copy only where a caller asks for
// one. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/config/PathType.h"
#include "update/pools/VerFile.h"

class VerFileRefrenceDataPool : public CorvaFramework::Singleton<VerFileRefrenceDataPool>
{
public:
    using Rows = std::vector<std::shared_ptr<VerFileRefrence>>;

    static constexpr const char* ERR = "read ver FileRefrence error";

    std::shared_ptr<Rows> Data = std::make_shared<Rows>();

    int Count() const { return Data ? static_cast<int>(Data->size()) : 0; }
    std::string Path() const { return "Config/GameSetting/FileRefrence.xml"; }
    std::string HashName() const { return "-236235311"; }
    CorvaFramework::PathType CfgPathType() const { return CorvaFramework::PathType::GameSetting; }

    void Clear();
    // An absent row is ignored.
    void Add(std::shared_ptr<VerFileRefrence> row);
    // None for no lines; rows of six pieces or fewer are skipped. A length that does not read raises
    // Platform::Runtime::FormatException (or OverflowException).
    std::shared_ptr<Rows> Read(const std::optional<std::vector<std::string>>& lines) const;
    std::optional<std::string> Save() const;

    void ToBinaryFile(const std::string& folder) const;
    // Enciphered as the file list's persistent copy, through a temporary file and a rename.
    void SavePersistentBinaryFile(const std::string& path) const;
    // "" when a list came out of the file; a file that holds none leaves Data absent and is ERR. A damaged
    // or undecipherable file is ERR with Data as it was.
    std::string ReadPersistentBinaryFile(const std::string& path);
    void ToFile() const {}
};
