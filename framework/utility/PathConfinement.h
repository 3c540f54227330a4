#pragma once
// The one owner of path confinement: every name from outside (server frames, archive entries,
// downloaded lists, callers' relative paths) becomes a file path only through here. A name is
// refused when it is empty, holds a NUL, is absolute (a leading "/" or "\", a drive letter), has a
// ".." step, or, once joined to the root, resolves outside it, a symbolic link inside the root that
// points out of it included. "\" counts as a separator, "." steps are dropped.

#include <optional>
#include <string>
#include <string_view>

namespace CorvaFramework
{

class PathConfinement
{
public:
    // The name as a normalised relative path ("a/b"), or none with the reason in `why`.
    static std::optional<std::string> RelativeName(std::string_view name, std::string* why = nullptr);
    // The root joined with the name (root made absolute and normalised), or none with the reason. The
    // parts of the path that exist are resolved, so links count where they point.
    static std::optional<std::string> Confine(std::string_view root, std::string_view name,
                                              std::string* why = nullptr);
};

} // namespace CorvaFramework
