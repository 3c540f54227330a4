-- The first script the client runs; Main is called once the state is built.
local greeting = require "greeting"

function Main()
    print(greeting.Line("Main"))
end

function OnLevelWasLoaded(level)
    print("level loaded: " .. level)
end
