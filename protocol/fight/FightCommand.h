#pragma once
// One decoded fight-script command. It keeps the pooled object that decoded it, so nothing is
// copied; the object goes back to the fight commands' pool when the command is destroyed.

#include "framework/net/ProtocolObjectPool.h"
#include "protocol/messages/fight_commands.h"

#include <cstdint>

namespace NetworkProtocol
{

class FightCommand
{
public:
    static constexpr uint16_t ModuleId = 16;

    // Takes a decoded command of module 16.
    explicit FightCommand(CorvaFramework::ProtocolPtr<CorvaFramework::BaseProtocol> message);
    // From the decoder of command `id` of module 16, which vouches for the ids: no virtual look-up per
    // record of a script.
    FightCommand(CorvaFramework::ProtocolPtr<CorvaFramework::BaseProtocol> message, uint16_t id) noexcept
        : m_Message(std::move(message)), m_Id(id)
    {
    }

    // The protocol id, which is also the command's ECmdType number.
    uint16_t Id() const { return m_Id; }
    CorvaGame::ECmdType Type() const { return static_cast<CorvaGame::ECmdType>(m_Id); }

    // The command as its class; null when it is another command.
    template <class C> const C* As() const
    {
        static_assert(C::moudleid == ModuleId, "not a fight-script command");
        return m_Id == C::protocolid ? static_cast<const C*>(m_Message.get()) : nullptr;
    }
    template <class C> bool Is() const { return As<C>() != nullptr; }

    const CorvaFramework::BaseProtocol& Message() const { return *m_Message; }

private:
    CorvaFramework::ProtocolPtr<CorvaFramework::BaseProtocol> m_Message;
    uint16_t m_Id;
};

} // namespace NetworkProtocol
