#include "framework/config/LoadResult.h"

#include <ostream>

namespace CorvaFramework
{

std::string_view LoadKindName(LoadKind kind)
{
    switch (kind)
    {
    case LoadKind::Loaded:
        return "Loaded";
    case LoadKind::Missing:
        return "Missing";
    case LoadKind::TooLarge:
        return "TooLarge";
    case LoadKind::DamagedHeader:
        return "DamagedHeader";
    case LoadKind::DamagedRow:
        return "DamagedRow";
    case LoadKind::Cipher:
        return "Cipher";
    }
    return "Unknown";
}

std::ostream& operator<<(std::ostream& out, const LoadResult& result)
{
    out << LoadKindName(result.Kind());
    if (result.Row())
    {
        out << " row " << *result.Row();
    }
    if (result.Offset())
    {
        out << " offset " << *result.Offset();
    }
    return out << ": " << (result.Text() ? "\"" + *result.Text() + "\"" : std::string("none"));
}

} // namespace CorvaFramework
