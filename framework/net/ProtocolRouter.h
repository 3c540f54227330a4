#pragma once
// Hands each received package to the protocol modules registered for its module id, in
// registration order, and tells senders which pools belong to a module. Main thread only.

#include "framework/base/Singleton.h"
#include "framework/net/IProtocolMoudle.h"
#include "framework/net/ProtocolPackage.h"

#include <cstdint>
#include <vector>

namespace CorvaFramework
{

class ProtocolRouter : public Singleton<ProtocolRouter>
{
public:
    // Appends the module to the list of its moudleid; the owner keeps it alive for the router's life.
    void AddListener(IProtocolMoudle* protocolMoudle);

    // True when a registered module handled the package. No module for the id: false, silently;
    // modules that refuse it log "dispatch err", and when none takes it "Dispatch failed" (each line at
    // most once a second, as the ids are the sender's). Decode and handler errors propagate to the caller.
    // In line: every received package comes through here, and the first module of its id takes nearly
    // every one; the rest, and the lines, out of line.
    bool Dispatch(ProtocolPackage* package)
    {
        if (package == nullptr) [[unlikely]]
        {
            return DispatchNull();
        }
        const uint16_t moudleid = package->moudleid;
        IProtocolMoudle* first = moudleid < m_First.size() ? m_First[moudleid] : nullptr;
        return first != nullptr && (first->Dispatch(*package) || DispatchRefused(*package));
    }

    // The pools of the first module registered for the id; null when there is none.
    ProtocolObjectPool* GetPools(uint16_t moudleid) const;
    ProtocolPackagePool* GetPackagePools(uint16_t moudleid) const;

private:
    IProtocolMoudle* First(uint16_t moudleid) const;
    [[gnu::noinline, gnu::cold]] static bool DispatchNull();
    // Dispatch once the first module of the id has refused the package: the others in turn, with the lines.
    [[gnu::noinline, gnu::cold]] bool DispatchRefused(ProtocolPackage& package);

    // Indexed by module id, up to the highest registered one (the ids are small).
    std::vector<std::vector<IProtocolMoudle*>> Listeners;
    // The first module of each id (null for none): Listeners[id].front(), one load nearer.
    std::vector<IProtocolMoudle*> m_First;
};

} // namespace CorvaFramework
