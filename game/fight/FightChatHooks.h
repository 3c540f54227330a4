#pragma once
// What the fight's spoken texts need of the chat module, which is not built on the fights: the emoji
// replacement of a text and a system line filed into a chat channel. The chat's registration installs
// both; without them a text shows unchanged and no line is filed. Class-wide; tests reset it with FightChatHooks::Current() = {}.

#include <cstdint>
#include <functional>
#include <string>

namespace CorvaGame
{

struct FightChatHooks
{
    // ChatDataManager.ExchangeEmoij: the text with its emoji shortcuts replaced by their mark-up.
    std::function<std::string(const std::string& msg)> ExchangeEmoij;
    // ChatDataManager.AddSysMsg: files `msg` into channel `type` under the sender `name`.
    std::function<void(const std::string& msg, const std::string& name, uint8_t type)> AddSysMsg;

    static FightChatHooks& Current();
};

} // namespace CorvaGame
