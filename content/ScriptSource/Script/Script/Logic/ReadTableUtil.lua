-- Table readings the client asks the scripts for.
ReadTableUtil = {}

-- The chance (as text, 0 to 1) that a movement of a model plays its sound: the sample has no movement
-- sounds.
function ReadTableUtil.GetAnimationProbability(movement, modelId)
    return "0"
end

-- The sound of a movement of a model; 0 for none.
function ReadTableUtil.GetAnimationSoundID(movement, modelId)
    return "0"
end
