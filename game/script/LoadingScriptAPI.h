#pragma once
// The table pools scripts hold, for the loading batch ("CL.AddLoadingConfig"). A script holds a pool by
// its class name and the pool is found again in the table registries at each use, so no script keeps
// a pointer into a registry. Main thread only.

#include <memory>
#include <string>

namespace CorvaFramework
{
class IDataPool;
}

namespace CorvaGame
{

class ScriptDataPool
{
public:
    explicit ScriptDataPool(std::string name) : m_Name(std::move(name)) {}

    // The pool of that class name ("itemDataPool") in the DB, framework-setting or game-setting
    // registry; null when none has it.
    static std::shared_ptr<ScriptDataPool> Find(const std::string& name);

    const std::string& Name() const { return m_Name; }
    // The registered pool now; null once no registry lists it.
    CorvaFramework::IDataPool* Pool() const;

private:
    std::string m_Name;
};

class LoadingScriptAPI
{
public:
    // Adds one task that loads the pool to the loading module's current batch; nothing for nil or a
    // pool no registry lists any more.
    static void AddLoadingConfig(const std::shared_ptr<ScriptDataPool>& pool);

    LoadingScriptAPI() = delete;
};

} // namespace CorvaGame
