#include "framework/net/ProtocolRouter.h"

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/ProtocolPackage.h"

namespace CorvaFramework
{

void ProtocolRouter::AddListener(IProtocolMoudle* protocolMoudle)
{
    if (protocolMoudle != nullptr)
    {
        const uint16_t moudleid = protocolMoudle->moudleid();
        if (moudleid >= Listeners.size())
        {
            Listeners.resize(static_cast<size_t>(moudleid) + 1);
            m_First.resize(Listeners.size(), nullptr);
        }
        Listeners[moudleid].push_back(protocolMoudle);
        m_First[moudleid] = Listeners[moudleid].front();
    }
}

bool ProtocolRouter::DispatchNull()
{
    CDebug::LogError("dispatch pkg null");
    return false;
}

bool ProtocolRouter::DispatchRefused(ProtocolPackage& package)
{
    const uint16_t moudleid = package.moudleid;
    const uint16_t protocolid = package.protocolid;
    // The ids are the sender's: the lines are bounded like every line a received value causes.
    static ReceivedValueLine s_firstRefused;
    s_firstRefused.Warning("dispatch err {0} {1}", moudleid, protocolid);
    // By index into the live lists, looked up again each turn: a handler may register another module,
    // which may move the lists; nothing is copied for each package.
    for (size_t i = 1; i < Listeners[moudleid].size(); ++i)
    {
        if (Listeners[moudleid][i]->Dispatch(package))
        {
            return true;
        }
        static ReceivedValueLine s_nextRefused;
        s_nextRefused.Warning("dispatch err {0} {1}", moudleid, protocolid);
    }
    static ReceivedValueLine s_unhandled;
    s_unhandled.Error("Dispatch failed  moudleid={0}  protocolid={1}", moudleid, protocolid);
    return false;
}

IProtocolMoudle* ProtocolRouter::First(uint16_t moudleid) const
{
    return moudleid < m_First.size() ? m_First[moudleid] : nullptr;
}

ProtocolObjectPool* ProtocolRouter::GetPools(uint16_t moudleid) const
{
    IProtocolMoudle* module = First(moudleid);
    return module ? &module->GetPools() : nullptr;
}

ProtocolPackagePool* ProtocolRouter::GetPackagePools(uint16_t moudleid) const
{
    IProtocolMoudle* module = First(moudleid);
    return module ? &module->GetPackagePools() : nullptr;
}

} // namespace CorvaFramework
