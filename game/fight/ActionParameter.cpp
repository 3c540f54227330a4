/*
 * Holds one value slot per kind, with Type naming the kind written last. Each Set fills its own
 * slot and moves Type; each getter checks Type before it reads, so a stale value in another slot
 * is not handed out.
 */
#include "game/fight/ActionParameter.h"

#include <stdexcept>

#include "game/fight/ActionFrameworkState.h"

namespace CorvaGame
{

Pooled<ActionParameter> ActionParameter::Create()
{
    return ActionPoolAccess::NewParameter();
}

void ActionParameter::Destroy(const std::shared_ptr<ActionParameter>& parameter)
{
    ActionPoolAccess::GiveBack(parameter);
}

void ActionParameter::Set(float value)
{
    m_fValue = value;
    Type = eActionParameterType::FLOAT;
}

void ActionParameter::Set(int value)
{
    m_iValue = value;
    Type = eActionParameterType::INT;
}

void ActionParameter::Set(bool value)
{
    m_bValue = value;
    Type = eActionParameterType::BOOL;
}

void ActionParameter::Set(const std::string& value)
{
    m_sValue = value;
    Type = eActionParameterType::STRING;
}

void ActionParameter::Set(eRoleMovement value)
{
    m_RoleMovementValue = value;
    Type = eActionParameterType::ENUM_ROLE_MOVEMENT;
}

// No kind is converted: after Set(3), GetFloat throws. Callers that accept several kinds look at
// Type first, as ActionParser::ReadNumber does.
void ActionParameter::Expect(eActionParameterType type) const
{
    if (Type != type)
    {
        throw std::logic_error(ERROR);
    }
}

float ActionParameter::GetFloat() const
{
    Expect(eActionParameterType::FLOAT);
    return m_fValue;
}

int ActionParameter::GetInt() const
{
    Expect(eActionParameterType::INT);
    return m_iValue;
}

bool ActionParameter::GetBool() const
{
    Expect(eActionParameterType::BOOL);
    return m_bValue;
}

const std::string& ActionParameter::GetString() const
{
    Expect(eActionParameterType::STRING);
    return m_sValue;
}

eRoleMovement ActionParameter::GetMovement() const
{
    Expect(eActionParameterType::ENUM_ROLE_MOVEMENT);
    return m_RoleMovementValue;
}

// Because Type stays, a getter of the old kind still passes Expect after a reset: Set(5), then
// Reset, makes GetInt return -1.
void ActionParameter::Reset()
{
    m_fValue = -1;
    m_iValue = -1;
    m_bValue = false;
    m_sValue.clear();
    m_RoleMovementValue = eRoleMovement::NONE;
}

} // namespace CorvaGame
