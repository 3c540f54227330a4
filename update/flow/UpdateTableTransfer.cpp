/*
 * Records the MD5 of the files below an unpacked table folder with the update manager, marks that
 * tables have changed, then hands the folder to the configuration manager with the framework, game
 * and DB pools. Registration comes before the hand-over. The result tells only whether the
 * hand-over was made; later reports go to the progress callback.
 */
#include "update/flow/UpdateTableTransfer.h"

#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/log/CDebug.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/FileUtility.h"
#include "update/flow/UpdateManager.h"

namespace CorvaGame
{

bool StartUpdateTableTransfer(const std::string& target, const std::string& saveDir, bool extra,
                              CorvaFramework::TranslationProgress progress)
{
    CorvaFramework::ConfigFileManager* configs = CorvaFramework::ConfigFileManager::Instance();
    // Tested before anything is registered, so a false result leaves the update manager as it was.
    if (configs == nullptr)
    {
        CorvaFramework::CDebug::LogError("no configuration manager: the tables of " + target +
                                         " are not transferred");
        return false;
    }
    UpdateManager& manager = UpdateManager::Instance();
    // An exception ends the registration where it stands: files already added stay, and the
    // transfer still starts.
    try
    {
        for (const std::string& file : CorvaFramework::DirectoryUtility::GetFiles(
                 target, "*.*", CorvaFramework::SearchOption::AllDirectories))
        {
            const std::string md5 = CorvaFramework::FileUtility::GetMD5HashFromFile(file);
            if (!md5.empty())
            {
                manager.AddUpdateConfig(file, md5);
            }
        }
    }
    catch (const std::exception& e)
    {
        CorvaFramework::CDebug::LogException(e);
    }
    manager.SetHasDBUpdate(true);
    configs->TransToPersistentDataPathAtThread(target, saveDir, extra, std::move(progress),
                                               {CorvaFramework::FrameworkSettingDataPoolsInfo::GetDataPools(),
                                                GameSettingDataPoolsInfo::GetDataPools(),
                                                DBDataPoolsInfo::GetDataPools()});
    return true;
}

} // namespace CorvaGame
