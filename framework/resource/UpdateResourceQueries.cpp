/*
 * Holds the installed update queries and falls back to a built-in set while there are none, so
 * callers of Current need no null test.
 */
#include "framework/resource/UpdateResourceQueries.h"

#include "framework/base/ClassStatic.h"

namespace CorvaFramework
{

namespace
{

class NotListed final : public IUpdateResourceQueries
{
public:
    // Nothing is listed, so both questions get no for an answer.
    bool IsUnupdateResourceHas(const std::string&) override { return false; }
    bool ConfirmUnupdateResource(const std::string&) override { return false; }
    void RemoveUnupdateResource(const std::string&) override {}
};

struct QueriesState
{
    std::shared_ptr<IUpdateResourceQueries> installed;
};

void ResetQueries(QueriesState& state)
{
    state.installed.reset();
}

} // namespace

IUpdateResourceQueries& IUpdateResourceQueries::Current()
{
    static NotListed notListed;
    QueriesState& state = ClassStatic<QueriesState>(&ResetQueries);
    // Do not keep the reference across Install: replacing the pointer may destroy the object.
    return state.installed ? *state.installed : static_cast<IUpdateResourceQueries&>(notListed);
}

void IUpdateResourceQueries::Install(std::shared_ptr<IUpdateResourceQueries> queries)
{
    ClassStatic<QueriesState>(&ResetQueries).installed = std::move(queries);
}

} // namespace CorvaFramework
