/*
 * Answers an update check at once: the callback is stored, then called with false before the call
 * returns.
 */
#include "framework/kernel/UpdateModule.h"

#include "framework/kernel/Modules.h"

namespace CorvaFramework
{

UpdateModule* Modules::Update()
{
    return &UpdateModule::Instance();
}

void UpdateModule::CheckDifferenceList(std::function<void(bool)> callback)
{
    m_Call = std::move(callback);
    if (m_Call)
    {
        m_Call(false);
    }
}

} // namespace CorvaFramework
