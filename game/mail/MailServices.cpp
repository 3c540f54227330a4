// The mail layer's registration: the manager in the feature registry and its rows of the chat and social
// module (the mailbox answers and notices and the base-info answer).

#include "game/mail/MailServices.h"

#include "game/app/LogicDataManager.h"
#include "game/mail/MailDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

void RegisterMailServices()
{
    LogicDataManager::RegisterFeature("MailDataManager", 14,
                                      []() -> IBaseDataManager& { return MailDataManager::Instance(); });
    ManagerRoutes::InstallMailDataManager<MailDataManager>();
}

} // namespace CorvaGame
