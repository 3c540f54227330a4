#include "framework/message/GameMessageIds.h"

#include "framework/message/BaseMessage.h"

namespace CorvaGame
{

void RegisterMessageIds()
{
    using CorvaFramework::BaseMessage;
    // Account names, passwords and login tokens.
    constexpr CorvaFramework::MessageIdOptions secret{.secret = true};
    BaseMessage::RegisterId(NOTIFY::AccountInputCompleted, secret);
    BaseMessage::RegisterId(NOTIFY::MobileAccountInputCompleted, secret);
    BaseMessage::RegisterId(GM::SdkLoginSuccess, secret);
    BaseMessage::RegisterId(GM::LoginWebService, secret);
}

} // namespace CorvaGame
