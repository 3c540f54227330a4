/*
 * Builds and opens archive files by hand, so that tests can damage or inspect what lies under the
 * outer layers. Pack and Unpack are inverses on the plain bytes, version head included, and the
 * file helpers carry the packed form to and from the path the manager itself uses. The manager
 * helpers return one that is only initialized or one that has also loaded that file.
 */
#pragma once
// The archive file's outer layers, built the way the client writes them, for hand-made archives.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/utility/GZipUtility.h"
#include "game/archive/ArchiverManager.h"

namespace ArchiveTest
{

inline std::vector<uint8_t> Pack(const std::vector<uint8_t>& plain)
{
    using CorvaFramework::CryptoUtility;
    // Enciphered first and zipped second, so Unpack has to unzip before it deciphers.
    return CorvaFramework::GZipUtility::ZipBytes(
        CryptoUtility::AESEncryptData(plain, CryptoUtility::Key(), CryptoUtility::IvKey()));
}

inline std::vector<uint8_t> Unpack(const std::vector<uint8_t>& file)
{
    using CorvaFramework::CryptoUtility;
    return CryptoUtility::AESDecryptData(CorvaFramework::GZipUtility::UnZipBytes(file), CryptoUtility::Key(),
                                         CryptoUtility::IvKey());
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    // A missing file reads as empty bytes, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // The folder may not exist before the first save.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A manager with its archivers registered, and one that has loaded the archive file.
inline std::unique_ptr<CorvaGame::ArchiverManager> FreshManager()
{
    auto manager = std::make_unique<CorvaGame::ArchiverManager>();
    manager->Initialization();
    return manager;
}

inline std::unique_ptr<CorvaGame::ArchiverManager> LoadedManager()
{
    auto manager = FreshManager();
    // Load comes after Initialization, which registers the archivers that the sections are read
    // into.
    manager->Load();
    return manager;
}

inline std::filesystem::path ArchivePath()
{
    return CorvaGame::ArchiverManager::Path();
}

} // namespace ArchiveTest
