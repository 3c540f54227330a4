#pragma once
// The native-library start check: whether the native game-code library and the game-code metadata
// file the client would run with match the native-library version list, and, after the hot update
// has fetched and unpacked packages, moving the new copies into the native folder.
//
// Every listed name is confined to the folder it is joined to; a name that does not confine, or a
// missing native folder, never leads to a file operation. Main thread: the version pool and the
// working copies belong to it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/launcher.h"

namespace CorvaFramework
{
class IDownloadEventHandler;
}

namespace CorvaGame
{

class SoFixUtility
{
public:
    static constexpr uint8_t DownSoVersionFail = 0;
    static constexpr uint8_t DownSoVersionSuccess = 1;
    static constexpr uint8_t DownSo_Success = 2;
    static constexpr uint8_t DownGlobal_Success = 4;
    static constexpr uint8_t DownTotla_Success = 7;

    static constexpr int32_t skipDownLoad = 7;
    static constexpr int32_t soDownLoad = 5;
    static constexpr int32_t datDownLoad = 3;
    static constexpr int32_t allDownLoad = 1;

    // A listed file as the checks need it, copied so that workers never touch the pool's records.
    struct ListedFile
    {
        std::string Name;
        std::string Sign;
    };

    static bool isx86();
    // The temporary folder; "" until Init, and "" when there is no native folder.
    static std::string soDataPath();
    // The native folder (it ends in "/"); "" when the platform gives none.
    static std::string NativeFolder();

    // Sets the processor flag and the temporary folder, and removes the temporary folder.
    static void Init();
    // The decision; `downEvt` is not used. `so` and `dat` are the working copies of the packages
    // to fetch into the temporary folder.
    static int32_t Check(CorvaFramework::IDownloadEventHandler* downEvt, std::shared_ptr<SoVersion>& so,
                         std::shared_ptr<SoVersion>& dat, bool isTestMode, bool& needReStart);
    // The installed package's own digest for the index (exact, letter case counting).
    static bool CheckNetVerificationCodes(const std::string& md5, const std::string& index);
    // The native-folder copy against the listed digest (letter case ignored).
    static bool CheckPersistentSo(const std::shared_ptr<SoData>& sodata);
    static void Copy(std::shared_ptr<SoVersion>& dest, const SoVersion* src);

    // Moves the unpacked files of the rows the check uses into the native folder. Every file to be
    // moved is first checked against its listed digest (an empty digest fails); when one fails,
    // nothing is moved and the answer is false. `moved` counts the files put into the native folder.
    static bool CopyAllSoToJniLibs(bool isTestMode, int& moved);

    // The folder joined with a listed name, or none (logged) when the folder is empty or the name
    // does not confine to it.
    static std::optional<std::string> ListedPath(const std::string& folder, const std::string& name);
    // Whether every file is in the folder with its listed digest; `why` names the first that is not.
    static bool VerifyFiles(const std::string& folder, const std::vector<ListedFile>& files,
                            std::string& why);
    static std::vector<ListedFile> FilesOf(const SoVersion& row);
    // The row a stage (0 the library, 1 the metadata) uses in the mode.
    static std::shared_ptr<SoVersion> StageRow(int stage, bool isTestMode, bool logChoice);

    SoFixUtility() = delete;
};

} // namespace CorvaGame
