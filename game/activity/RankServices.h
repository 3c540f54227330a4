#pragma once
// The rank list manager's registration.

namespace CorvaGame
{

// Installs the rank list manager in the feature registry and its rows of the chat and social module.
void RegisterRankServices();

} // namespace CorvaGame
