#pragma once
// The exam's registration.

namespace CorvaGame
{

// Installs the exam manager in the feature registry and its rows of the game server module.
void RegisterExamServices();

} // namespace CorvaGame
