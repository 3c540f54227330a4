#include "framework/net/ProtocolRouter.h"

#include "framework/log/CDebug.h"
#include "framework/net/ProtocolPackage.h"

namespace CorvaFramework
{

void ProtocolRouter::AddListener(IProtocolMoudle* protocolMoudle)
{
    if (protocolMoudle != nullptr)
    {
        Listeners[protocolMoudle->moudleid()].push_back(protocolMoudle);
    }
}

bool ProtocolRouter::Dispatch(ProtocolPackage* package)
{
    if (package == nullptr)
    {
        CDebug::LogError("dispatch pkg null");
        return false;
    }
    auto found = Listeners.find(package->moudleid);
    if (found == Listeners.end())
    {
        return false;
    }
    const uint16_t moudleid = package->moudleid;
    const uint16_t protocolid = package->protocolid;
    // By index over the live list: a handler may register another module, which only appends (and the
    // map's lists stay where they are), so nothing is copied for each package.
    const std::vector<IProtocolMoudle*>& modules = found->second;
    for (size_t i = 0; i < modules.size(); ++i)
    {
        if (modules[i]->Dispatch(*package))
        {
            return true;
        }
        CDebug::LogWarning("dispatch err {0} {1}", moudleid, protocolid);
    }
    CDebug::LogError("Dispatch failed  moudleid={0}  protocolid={1}", moudleid, protocolid);
    return false;
}

IProtocolMoudle* ProtocolRouter::First(uint16_t moudleid) const
{
    auto found = Listeners.find(moudleid);
    return found == Listeners.end() || found->second.empty() ? nullptr : found->second.front();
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
