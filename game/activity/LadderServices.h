#pragma once
// The ladder's registration.

namespace CorvaGame
{

// Installs the ladder manager in the feature registry and its rows of the chat and social module.
void RegisterLadderServices();

} // namespace CorvaGame
