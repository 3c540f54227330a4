#pragma once
// The client resource update (UpdateClientDownloader) as an update pass drives it: it ends its run with
// one call of its end call on the main thread and ignores a second start while running. The stand-in
// below has nothing to update (tests that drive a pass without fetching).

#include <functional>
#include <utility>

#include "update/flow/NothingToUpdate.h"
#include "update/pools/VerFile.h"

namespace CorvaGame
{

class IClientUpdateDownloader
{
public:
    virtual ~IClientUpdateDownloader() = default;
    // Starts fetching and comparing the file lists.
    virtual void Start(std::function<void()> endCall) = 0;
    // Lets the run fetch its files once its lists are analysed (whichever comes second).
    virtual void StartClientDownloadFiles() = 0;
    // Whether the local copy of the row's file is what the row describes; with deleteOutside an
    // outdated copy in the persistent data folder may be removed.
    virtual bool ConfirmNeedSame(const VerFile& row, bool deleteOutside) = 0;
};

// No client resource update: the run ends as soon as it may fetch, leaving the un-updated resource
// record on disk untouched; every local copy counts as current.
class NoClientUpdateDownloader final : public IClientUpdateDownloader
{
public:
    void Start(std::function<void()> endCall) override { m_Run.Start(std::move(endCall)); }
    void StartClientDownloadFiles() override { m_Run.AllowFetch(); }
    bool ConfirmNeedSame(const VerFile&, bool) override { return true; }

private:
    NothingToUpdate m_Run{"update client end"};
};

} // namespace CorvaGame
