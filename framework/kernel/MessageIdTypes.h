#pragma once
// The bus's id enumerations FM and UM in the type registry ("CorvaFramework.FM", "CorvaFramework.UM"),
// so that type names resolve to them and their values show by name. Called at start-up with the
// kernel's modules; later calls change nothing.

namespace CorvaFramework
{

void RegisterMessageIdTypes();

} // namespace CorvaFramework
