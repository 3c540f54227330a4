#pragma once
// The holder of the client file list: its text form (a "#" header, then one "," row per file), the
// packaged copy, and the client's enciphered persistent copy "1206864263.png", its record of which
// files are current. The server's and the package's copies are plain text; only the persistent copy is
// enciphered (UpdateListCipher). Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/config/PathType.h"
#include "update/pools/VerFile.h"

class VerFileListDataPool : public CorvaFramework::Singleton<VerFileListDataPool>
{
public:
    static constexpr const char* ERR = "read ver filelist error";

    std::shared_ptr<VerFileList> Data = std::make_shared<VerFileList>();

    int Count() const;
    std::string Path() const { return "Config/GameSetting/FileList.xml"; }
    std::string HashName() const { return "1206864263"; }
    CorvaFramework::PathType CfgPathType() const { return CorvaFramework::PathType::GameSetting; }

    std::string GetPath() const;
    std::string GetSavePath() const;
    // The packaged copy, else where the content lookup finds the name; "" when neither has it.
    std::string GetUrl() const;

    void Clear();
    // Parses the text form from its lines; none for no lines. A number or boolean that does not read
    // raises Platform::Runtime::FormatException (or OverflowException).
    std::shared_ptr<VerFileList> Read(const std::optional<std::vector<std::string>>& lines) const;
    // The text form of Data; none without Data.
    std::optional<std::string> Save() const;

    // Reads the packaged copy into Data; true when it gave at least one row.
    bool FromFile();
    // "" when Data now holds the persistent copy (or, when that holds no list, the packaged copy, which
    // is then saved as the persistent copy); ERR otherwise. A missing, damaged or undecipherable copy is
    // ERR with Data as it was, so the caller rebuilds the list.
    std::string ReadPersistentBinaryFile();
    // Writes Data as the persistent copy through a temporary file and a rename.
    void SavePersistentBinaryFile();

    // The packaging side's writers.
    void ToBinaryFile(const std::string& folder) const;
    void ToFile() const;
    void ToHashFile(const std::string& folder) const;

    // The lines of a text as the persistent readers take them: up to the first empty line, "#" lines
    // skipped.
    static std::optional<std::vector<std::string>> SplitLines(const std::string& text);
};
