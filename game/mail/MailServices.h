#pragma once

namespace CorvaGame
{

// Installs the mail manager in the feature registry and its rows of the chat and social module.
void RegisterMailServices();

} // namespace CorvaGame
