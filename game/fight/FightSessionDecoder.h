#pragma once
// The session's fight-script decoder: installed as the one decoder of a bout's script, it turns the script
// into parsed command trees over the session's fighters and fight roles.

namespace CorvaGame
{

void InstallFightSessionDecoder();

} // namespace CorvaGame
