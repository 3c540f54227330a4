// The movie layer's registration: the role layer reads the story mode through its hooks, since it cannot
// include the movie manager. The manager itself stays out of the feature registry.

#include "game/movie/MovieServices.h"

#include "game/movie/MovieManager.h"
#include "game/role/core/RoleEvent.h"
#include "game/role/core/RoleNeighbours.h"

namespace CorvaGame
{

namespace
{

bool StoryModeOn()
{
    return MovieManager::Instance().IsStoryMode();
}

} // namespace

void RegisterMovieServices()
{
    RoleNeighbours::Current().IsStoryMode = StoryModeOn;
    RoleEvent::Shared().IsStoryMode = StoryModeOn;
}

} // namespace CorvaGame
