/*
 * Turns a name into a path below a root in two stages, text rules first and the file system
 * second. RelativeName looks at the text alone and rebuilds it from the steps it keeps. Confine
 * joins that result to the root, compares the two as text, then looks at the links on the way and
 * compares the real locations. A refusal at either stage gives no value, with a reason if the
 * caller asked for one.
 */
#include "framework/utility/PathConfinement.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace CorvaFramework
{

namespace
{

// Returns nullopt_t so that a refusing method can record the reason and return in one statement.
std::nullopt_t Refuse(std::string* why, const char* reason)
{
    if (why != nullptr)
    {
        *why = reason;
    }
    return std::nullopt;
}

// Compares whole steps, not characters: below "/r", "/r/a" gives "a", while "/rx" gives "../rx"
// and is outside. The root itself gives "." and counts as inside.
bool Inside(const fs::path& path, const fs::path& root)
{
    const fs::path inside = path.lexically_relative(root);
    return !inside.empty() && *inside.begin() != "..";
}

} // namespace

std::optional<std::string> PathConfinement::RelativeName(std::string_view name, std::string* why)
{
    if (name.empty())
    {
        return Refuse(why, "empty name");
    }
    if (name.find('\0') != std::string_view::npos)
    {
        return Refuse(why, "NUL in the name");
    }
    if (name.front() == '/' || name.front() == '\\')
    {
        return Refuse(why, "absolute path");
    }
    const bool driveLetter = name.size() >= 2 && name[1] == ':' &&
                             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (driveLetter)
    {
        return Refuse(why, "drive letter");
    }
    std::string relative;
    size_t start = 0;
    // The bound is inclusive so that the text after the last separator is taken too. For "a\.//b"
    // the steps are "a", ".", "" and "b", and the result is "a/b".
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
        {
            end = name.size();
        }
        const std::string_view step = name.substr(start, end - start);
        if (step == "..")
        {
            return Refuse(why, "\"..\" step");
        }
        if (!step.empty() && step != ".")
        {
            if (!relative.empty())
            {
                relative += '/';
            }
            relative.append(step);
        }
        start = end + 1;
    }
    // Names such as "." or "./" pass the earlier checks but leave no step.
    if (relative.empty())
    {
        return Refuse(why, "names no file");
    }
    return relative;
}

std::optional<std::string> PathConfinement::Confine(std::string_view root, std::string_view name,
                                                    std::string* why)
{
    if (root.empty() || root.find('\0') != std::string_view::npos)
    {
        return Refuse(why, "no root");
    }
    const auto relative = RelativeName(name, why);
    if (!relative)
    {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path base = fs::absolute(fs::path(root), error).lexically_normal();
    if (error)
    {
        return Refuse(why, "root cannot be resolved");
    }
    const fs::path full = (base / *relative).lexically_normal();
    if (!Inside(full, base))
    {
        return Refuse(why, "leaves the root");
    }
    // A link that leads nowhere would be followed by a later write; refuse it outright.
    fs::path step = base;
    for (const fs::path& part : fs::path(*relative))
    {
        step /= part;
        // weakly_canonical treats a dangling link as a part that does not exist yet, so the
        // comparison of real paths below would not notice it.
        if (fs::is_symlink(fs::symlink_status(step, error)) && !fs::exists(step, error))
        {
            return Refuse(why, "a link leads out of the root");
        }
    }
    // Links: where the existing part of the path really leads must stay below the real root.
    const fs::path realBase = fs::weakly_canonical(base, error);
    if (error)
    {
        return Refuse(why, "root cannot be resolved");
    }
    const fs::path realFull = fs::weakly_canonical(full, error);
    if (error || !Inside(realFull, realBase))
    {
        return Refuse(why, "a link leads out of the root");
    }
    // The joined path is returned, not the resolved one, so links inside the root stay visible in
    // it.
    return full.string();
}

} // namespace CorvaFramework
