-- The item manager's script side: the matches the windows ask the manager to filter containers by.
ItemDataLogic = {}

function ItemDataLogic.Main()
end

-- The player leaves the game; the manager empties its containers right after.
function ItemDataLogic.OnClear()
end
