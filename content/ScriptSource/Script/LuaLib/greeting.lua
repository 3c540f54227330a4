-- A library module: required by Main.lua from the script cache.
local greeting = {}

function greeting.Line(name)
    return "scripts booted: " .. name
end

return greeting
