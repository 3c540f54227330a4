#pragma once
// The area data update (UpdateOemDownloader) as an update pass drives it: it ends its run with one call
// of its end call on the main thread and ignores a second start while running. The stand-in below has
// nothing to update (tests that drive a pass without fetching).

#include <functional>
#include <utility>

#include "update/flow/NothingToUpdate.h"

namespace CorvaGame
{

class IOemUpdateDownloader
{
public:
    virtual ~IOemUpdateDownloader() = default;
    virtual void Start(std::function<void()> endCall) = 0;
    // Lets the run fetch the area files (after the client update has ended).
    virtual void StartDownLoadOemFiles() = 0;
};

// No area data update: ends once both the start and the fetch request have come.
class NoOemUpdateDownloader final : public IOemUpdateDownloader
{
public:
    void Start(std::function<void()> endCall) override { m_Run.Start(std::move(endCall)); }
    void StartDownLoadOemFiles() override { m_Run.AllowFetch(); }

private:
    NothingToUpdate m_Run;
};

} // namespace CorvaGame
