-- The first script the client runs; Main is called once the state is built.
local greeting = require "greeting"

function Main()
    print(greeting.Line("Main"))
end

function OnLevelWasLoaded(level)
    print("level loaded: " .. level)
end

-- The framework has started the game.
function StartGame()
    print("game started")
end

-- The launcher's preload: the first windows' resources would be asked for here.
function OnLauncherPreload()
    print("launcher preload")
end
