#pragma once

namespace CorvaGame
{

// Lets the role controller and role clicks read the movie manager's story mode.
void RegisterMovieServices();

} // namespace CorvaGame
