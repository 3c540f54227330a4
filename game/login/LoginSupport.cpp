#include "game/login/LoginSupport.h"

#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/gui/MessageBoxManger.h"
#include "platform/runtime/Boxed.h"

namespace CorvaGame::LoginSupport
{

void ShowMessageBox(const std::string& messageKey, const std::string& text)
{
    if (!Managers::CallCondition(ManagerType::MessageBoxManger))
    {
        return;
    }
    if (MessageBoxManger* boxes = Managers::MessageBox())
    {
        boxes->SendMessageBox(MessageBoxType::DonotNeedSure, messageKey, text, "", "", "",
                              MessageBoxStyle::Basic, "确定", "取消", "提示", 130, 46, "178,92,30,255", 0, "",
                              MessageBoxTimeDownPosition::TopLeft);
    }
}

void SetUserArchive(const std::string& key, const std::string& value)
{
    if (!Managers::CallCondition(ManagerType::ArchiverManager))
    {
        return;
    }
    if (ArchiverManager* archives = Managers::Archiver())
    {
        archives->SetData("UserArchiver", key, Platform::Runtime::Boxed(value));
    }
}

} // namespace CorvaGame::LoginSupport
