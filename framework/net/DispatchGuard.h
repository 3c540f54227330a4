#pragma once
// Dispatch of received packages with a guard against a flooding server: a body that does not decode
// is dropped and counted, the same failure (ids and kind) is written to the log at most once a second
// of the network's tick count with the number of repeats since its last line, and the run of
// malformed bodies since the last well-formed one is kept for the transport to act on. Main thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/net/ProtocolPackage.h"

namespace CorvaFramework
{

class DispatchGuard
{
public:
    // Lines for this many distinct failures a second at most; more distinct failures are only counted.
    static constexpr size_t kTrackedFailures = 32;
    static constexpr int64_t kLineIntervalMs = 1000;

    // Hands the package to the router, logs a refusal or an error (limited), and lets the package go;
    // true when a module handled it.
    bool Dispatch(PackagePtr& package, uint16_t moudleid, uint16_t protocolid);
    // The same, but the caller keeps the package (to give a frame's packages back together).
    bool Dispatch(ProtocolPackage& package, uint16_t moudleid, uint16_t protocolid);

    // Malformed bodies since the last package that decoded (or since Reset).
    size_t MalformedRun() const { return m_MalformedRun; }
    // Malformed bodies since Reset.
    uint64_t MalformedTotal() const { return m_MalformedTotal; }
    // A new connection starts with no run and no remembered failures.
    void Reset();

    // Told of each body that did not decode, after its line, so that whoever waits on that message can
    // stop waiting (a fight bout waits on its script). Class-wide; none by default. Main thread.
    using MalformedObserver = std::function<void(uint16_t moudleid, uint16_t protocolid)>;
    static void SetMalformedObserver(MalformedObserver observer);

private:
    enum class Failure : uint8_t
    {
        Refused,
        Malformed,
        Thrown,
    };
    struct Tracked
    {
        uint16_t moudleid = 0;
        uint16_t protocolid = 0;
        Failure kind = Failure::Refused;
        bool used = false;
        int64_t lastLineMs = 0;
        uint64_t repeats = 0; // since the last line
    };

    // True when the failure's line is due now; then `repeats` is the count held back since the last.
    bool Due(uint16_t moudleid, uint16_t protocolid, Failure kind, uint64_t& repeats);
    void Report(uint16_t moudleid, uint16_t protocolid, Failure kind, const std::string& typeName,
                const std::string& what);

    std::array<Tracked, kTrackedFailures> m_Tracked{};
    uint64_t m_Untracked = 0;
    size_t m_MalformedRun = 0;
    uint64_t m_MalformedTotal = 0;
};

} // namespace CorvaFramework
