#pragma once
// What the bundle loader asks the launcher's update flow about on-demand resources. The update flow
// installs its implementation; until then nothing is listed as waiting.

#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class IUpdateResourceQueries
{
public:
    virtual ~IUpdateResourceQueries() = default;
    // Whether the file is listed as still to be downloaded on demand.
    virtual bool IsUnupdateResourceHas(const std::string& fileName) = 0;
    // The same question, also confirming the file against what is on disk.
    virtual bool ConfirmUnupdateResource(const std::string& fileName) = 0;
    virtual void RemoveUnupdateResource(const std::string& fileName) = 0;
    // The digest the list of resources left for on-demand fetching gives the file; none when the file is
    // not listed there or its row has no digest for this platform.
    virtual std::optional<std::string> UnupdateResourceDigest(const std::string& /*fileName*/)
    {
        return std::nullopt;
    }

    // The installed queries, or the default that lists nothing. Main thread.
    static IUpdateResourceQueries& Current();
    // Null restores the default.
    static void Install(std::shared_ptr<IUpdateResourceQueries> queries);
};

} // namespace CorvaFramework
