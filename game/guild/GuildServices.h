#pragma once

namespace CorvaGame
{

// The guild manager in the feature registry, and the session's clock offset hook.
void RegisterGuildServices();

} // namespace CorvaGame
