/*
 * Checks a decoded message before wrapping it, because As later casts on the command id alone.
 */
#include "protocol/fight/FightCommand.h"

#include <stdexcept>

namespace NetworkProtocol
{

// m_Message is declared before m_Id, so it is already set when the id is read from it.
FightCommand::FightCommand(CorvaFramework::ProtocolPtr<CorvaFramework::BaseProtocol> message)
    : m_Message(std::move(message)), m_Id(m_Message ? m_Message->GetProtocolID() : 0)
{
    if (!m_Message || m_Message->GetMoudleID() != ModuleId)
    {
        throw std::invalid_argument("a fight command holds a decoded command of module 16");
    }
}

} // namespace NetworkProtocol
