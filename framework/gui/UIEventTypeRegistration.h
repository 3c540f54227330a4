#pragma once
// The control events UCE in the type registry ("CorvaFramework.UCE"), so that type names resolve to
// them and their values show by name. Installed with the GUI's services; later calls change nothing.

namespace CorvaFramework
{

void RegisterUIEventTypes();

} // namespace CorvaFramework
