#pragma once
// The common end of a table package: its unpacked files are registered with the orchestrator as
// changed tables, HasDBUpdate is set, and the configuration manager converts them on its reader
// thread into the live configuration (the area's with `extra`).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/config/ConfigFileManager.h"
#include "update/flow/MainThreadWork.h"

namespace CorvaGame
{

// Main thread. False when no configuration manager runs: nothing is transferred and `progress` is not
// called.
bool StartUpdateTableTransfer(const std::string& target, const std::string& saveDir, bool extra,
                              CorvaFramework::TranslationProgress progress);

// The table transfer a downloader's run waits for: the run ends only once none is waited for. A table
// package unpacked on a download thread starts the wait and hands the transfer's start to the main
// thread, where the owner's progress member receives its reports while the owner lives; a transfer that
// cannot start ends the wait there and calls the owner's end check. A member of its owner.
class TableTransferWait
{
public:
    template <class Owner>
    using Progress = void (Owner::*)(int32_t curCont, int32_t totalCount, int32_t per,
                                     const std::string& name);

    bool Waiting() const { return m_Waiting; }
    void EndWait() { m_Waiting = false; }

    // Any thread.
    template <class Owner>
    void Start(std::weak_ptr<Owner> owner, const std::string& target, const std::string& saveDir, bool extra,
               Progress<Owner> progress, void (Owner::*endCheck)())
    {
        m_Waiting = true;
        QueueOnMainWhileAlive<Owner>(
            owner,
            [this, owner, target, saveDir, extra, progress, endCheck](Owner& self)
            {
                const bool started = StartUpdateTableTransfer(
                    target, saveDir, extra,
                    [owner, progress](int32_t cur, int32_t total, int32_t per, const std::string& name)
                    {
                        if (const auto alive = owner.lock())
                        {
                            ((*alive).*progress)(cur, total, per, name);
                        }
                    });
                if (!started)
                {
                    EndWait();
                    (self.*endCheck)();
                }
            });
    }

private:
    std::atomic<bool> m_Waiting = false;
};

} // namespace CorvaGame
