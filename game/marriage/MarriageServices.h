#pragma once

namespace CorvaGame
{

// Installs the marriage manager in the feature registry, its rows and the disciple manager's rows of the
// game server module, and the wedding start and the master and apprentice notices.
void RegisterMarriageServices();

} // namespace CorvaGame
