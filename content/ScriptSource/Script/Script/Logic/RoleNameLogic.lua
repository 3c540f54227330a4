-- The name plates' marks and the fading of chat bubbles.
RoleNameLogic = {}

-- Name offsets of fight actors by model id: the name moves by the plate's offset direction times this.
RoleNameLogic.RoleNameOffSet = {}

function RoleNameLogic.Main()
end

function RoleNameLogic.OnClear()
end

function RoleNameLogic.GetTeamSpName()
    return "#IMAGE3408500001#"
end

function RoleNameLogic.GetFightName()
    return "#IMAGE3408500002#"
end

function RoleNameLogic.GetDanceSpName()
    return "#IMAGE3408500000#"
end

-- A bubble stays fully shown in the sample: nothing fades it.
function RoleNameLogic.DoNameAlpha(id)
end
