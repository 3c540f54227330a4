#pragma once
// Loads a list of table pools from their binary files without blocking: the area's or the shared
// persistent copy through the file IO utility, else the packaged copy through a web request. Progress
// after every answer, and the end callback once every pool was answered, telling whether every read came
// back without an error. Main thread only; callbacks come on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/config/IDataPool.h"

namespace CorvaFramework
{

class ConfigLoadAsynTask
{
public:
    using EndCall = std::function<void(bool allRead)>;
    using ProcessCall = std::function<void(uint32_t count, const std::string& path)>;

    // Counters to 0, maps and callbacks dropped.
    void Reset();
    // Starts a batch. A second pool of one class, or with one source path, is logged and left out; the
    // batch still ends, reporting that not every table was read.
    void RequestAsyn(const std::vector<IDataPool*>& configs, EndCall call, ProcessCall processCall);
    // The answer of one read.
    void OnLoad(const std::string& urlpath, const std::optional<std::vector<uint8_t>>& bytes,
                const std::string& error);

private:
    bool Register(IDataPool& pool, const std::string& path);
    void EndIfAnswered();

    uint32_t m_ConfigLoadCount = 0;
    uint32_t m_ConfigScessedLoadCount = 0;
    ProcessCall m_ProcessCall;
    EndCall m_EndCall;
    std::map<std::type_index, IDataPool*> m_Configs;
    std::map<std::string, std::type_index> m_ConfigPaths;
    bool m_Requesting = false;
    bool m_Refused = false;
};

} // namespace CorvaFramework
