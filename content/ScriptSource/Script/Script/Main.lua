-- The first script the client runs; Main is called once the state is built.
local greeting = require "greeting"
-- The table readings the client calls by name (movement sounds).
require "ReadTableUtil"

-- Helpers the client asks for by name.
GlobalUtils = {}

-- The fight playback speed, as text; the sample plays fights at normal speed.
function GlobalUtils.GetFightSpeed()
    return "1"
end

function Main()
    -- Every sprite shares one grey material (the setting row "GrayMat" names it) instead of loading its own;
    -- a host without windows has no GUI table.
    if GUI then
        GUI.AddStaticResKey("30002")
    end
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
