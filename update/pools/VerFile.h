#pragma once
// The rows of the client file lists that the update servers publish: a file-list row per downloadable
// file, the list with its header, and a reference row that names the zip package a file ships in.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One downloadable file. A value: rows are equal when all eight fields are.
struct VerFile
{
    std::string Name;
    // 32 hex digits, any letter case; "" or "0": the platform has no such file.
    std::string AndroidMd5;
    int64_t AndroidLen = 0;
    std::string IOSMd5;
    int64_t IOSLen = 0;
    // Relative to the download base and to the persistent data folder, "/" separated.
    std::string Path;
    // The framework path type (17 resource, 30 terrain, 19 interface script; 0 a zip package entry).
    uint8_t Type = 0;
    bool ForceUpdate = false;

    bool operator==(const VerFile&) const = default;
};

struct VerFileList
{
    std::string Version;
    std::string CheckTime;
    // Absent (Clear) is kept apart from empty, as the header writer treats both alike.
    std::shared_ptr<std::vector<std::string>> MD5;
    // Shared: the client update hands its list to the holder and empties both through one of them.
    std::shared_ptr<std::vector<VerFile>> Files = std::make_shared<std::vector<VerFile>>();
};

struct VerFileRefrence
{
    std::string FileName;
    // "" or "0": the file is not packed.
    std::string AndroidZipName;
    std::string AndroidMd5;
    int64_t AndroidZipLength = 0;
    std::string IOSZipName;
    std::string IOSMd5;
    int64_t IOSZipLength = 0;
};
