// The marriage layer's registration: the marriage manager in the feature registry (the disciple manager
// stays out of it), the movie manager behind the wedding's hooks, and the game server rows of both
// managers and of the wedding start and the master and apprentice notices.

#include "game/marriage/MarriageServices.h"

#include "game/app/LogicDataManager.h"
#include "game/marriage/DiscipleDataManager.h"
#include "game/marriage/MarriageHooks.h"
#include "game/marriage/MarryDataManager.h"
#include "game/movie/MovieManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

constexpr const char* Folder = "marriage";

} // namespace

void RegisterMarriageServices()
{
    LogicDataManager::RegisterFeature("MarryDataManager", 17,
                                      []() -> IBaseDataManager& { return MarryDataManager::Instance(); });
    MarriageHooks& hooks = MarriageHooks::Current();
    hooks.LoadMovieScript = [](const std::string& name) { MovieManager::Instance().LoadMovieScript(name); };
    hooks.SetStoryMode = [](bool on) { MovieManager::Instance().SetMovieMode(on); };
    ManagerRoutes::InstallMarryDataManager<MarryDataManager>();
    ManagerRoutes::InstallDiscipleDataManager<DiscipleDataManager>();
    GameServerRouting::Install<MarryInfoNtf::protocolid>(
        Folder, [](MarryInfoNtf& notice) { MarryDataManager::Instance().OnRecv_MarryInfoNtf(notice); });
    GameServerRouting::Install<ApprenticeNtf::protocolid>(Folder, &DiscipleDataManager::OnRecv_ApprenticeNtf);
    GameServerRouting::Install<ReliverNtf::protocolid>(Folder, &DiscipleDataManager::OnRecv_ReliverNtf);
    GameServerRouting::Install<MentorRegisterConfirmNtf::protocolid>(
        Folder, &DiscipleDataManager::OnRecv_MentorRegisterConfirmNtf);
    GameServerRouting::Install<MentorRegisterInfoNtf::protocolid>(
        Folder, &DiscipleDataManager::OnRecv_MentorRegisterInfoNtf);
}

} // namespace CorvaGame
