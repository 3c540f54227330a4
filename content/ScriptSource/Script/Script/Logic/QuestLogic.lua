-- The quest manager's script side: the calls it makes while it builds the dialogue texts.
QuestLogic = {}

function QuestLogic.Main()
end

-- The player leaves the game; the manager empties its quest list right after.
function QuestLogic.OnClear()
end

-- Called before the options of a quest dialogue are joined.
function QuestLogic.Test()
end

-- Called with a label and a count before the quest states of an NPC dialogue are joined.
function QuestLogic.TestPar(label, count)
end
