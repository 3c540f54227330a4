#pragma once

namespace CorvaGame
{

// The friend manager in the feature registry, its routing rows of the chat and social module and of
// the game server module, and its answers to the team, the chat, the system settings and the archives.
void RegisterFriendServices();

} // namespace CorvaGame
