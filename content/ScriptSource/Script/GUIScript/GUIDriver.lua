-- The window driver: the game's window notices arrive here and open, close, show and refresh windows.
-- Headless, it keeps each window's state in GUIDriver.Windows and logs what it does.
GUIDriver = { Windows = {}, Calls = {} }

-- The sample account the account window "types in"; the loopback game server takes any account.
GUIDriver.Account = "sample"
GUIDriver.Password = "sample-password"
-- The sample map's guide, whom the driver talks to once the map is shown.
GUIDriver.GuideGuid = "3458764513820540929"
-- The second player, whom the driver then challenges, and its fighter id in that fight.
GUIDriver.RivalGuid = "4294967298"
GUIDriver.RivalFighter = 101
-- The line the player says on channel 10 once in the world.
GUIDriver.ChatLine = "Fair winds from the harbour"
-- Then a line showing the bag's bread (item row 2001): the token typed stands for the item, and the chat
-- sends it as a link to the player's own loaf.
GUIDriver.BreadItem = 2001
GUIDriver.BreadToken = "【面包】"
GUIDriver.ItemLine = "Bread for the road " .. GUIDriver.BreadToken

-- The patrol points of the sample maps by map id ("x,z" tiles joined by ";"), clear of their walls; a map
-- without points patrols the rectangle of its patrol row.
GUIDriver.PatrolPoints = { [1] = "8,8;40,8;8,24;40,24", [2] = "8,6;16,26;36,6;40,20" }

function GUIDriver.GetAutoPatrolPointsByMapId(mapId)
    return GUIDriver.PatrolPoints[mapId] or ""
end

local function note(line)
    table.insert(GUIDriver.Calls, line)
    print("GUIDriver: " .. line)
end

function GUIDriver.Main()
    note("Main")
    CL.RegisterMessage(GM.NetConnected, "GUIDriver", "OnNetConnected")
    CL.RegisterMessage(GM.SelfAppear, "GUIDriver", "OnSelfAppear")
    CL.RegisterMessage(GM.EnterScene, "GUIDriver", "OnEnterScene")
    CL.RegisterMessage(GM.TimeCountDown, "GUIDriver", "OnTimeCountDown")
    CL.RegisterMessage(GM.InFight, "GUIDriver", "OnInFight")
    CL.RegisterMessage(GM.ChatMessageUpdate, "GUIDriver", "OnChatMessage")
    CL.RegisterMessage(GM.TeamInfoUpdate, "GUIDriver", "OnTeamInfoUpdate")
    CL.RegisterMessage(GM.RefreshBag, "GUIDriver", "OnRefreshBag")
    CL.RegisterMessage(GM.MainSkillUpdate, "GUIDriver", "OnMainSkillUpdate")
    CL.RegisterMessage(GM.PetListUpdate, "GUIDriver", "OnPetListUpdate")
    CL.RegisterMessage(GM.QuestInfoUpdate, "GUIDriver", "OnQuestInfoUpdate")
end

-- The map about to load and the own player in sight, called by the client by name.
function WillEnterScene(mapKey)
    GUIDriver.MapKey = mapKey
end

function OnPlayerAppear(guid)
    GUIDriver.SelfGuid = guid
end

-- The message centre hands over the delivery; its first parameter is the role template's number.
function GUIDriver.OnSelfAppear(message)
    note("self appeared as role " .. tostring(message.Parameter[1]))
    -- Attribute 0 is the role's level.
    note("in the world as " .. CL.GetINickName() .. ", level " .. CL.GetIAttr(0) .. ", "
        .. DB.GetTotalCount_item() .. " items in DB")
    -- The text helpers and the managers' faces: the id as the chat links write it (radix 32), the
    -- name's display width, the screen, and the team and mails before any arrive.
    local id = CL.uLong2Str(GUIDriver.SelfGuid or 0)
    note("faces: id " .. tostring(GUIDriver.SelfGuid) .. " is " .. id .. " in radix 32 and back "
        .. tostring(CL.Str2uLong(id)) .. ", name width " .. CL.GetStringLength(CL.GetINickName())
        .. ", screen " .. CL.GetScreenWidth() .. "x" .. CL.GetScreenHeight() .. ", team of "
        .. LD.GetTeamRoleCount() .. ", " .. LD.GetMailCount(2) .. " mails")
end

-- The map is shown: its first view stands and the own role is on it. The player then chooses the guide.
function GUIDriver.OnEnterScene()
    note("scene entered")
    if GUIDriver.Fought then
        return
    end
    -- What the player said before, kept by the client, then a new line.
    local history = CL.GetArchiver("SaveRecordArchiver", "chatHistory")
    if type(history) == "table" and #history > 0 then
        note("chat history: " .. #history .. " kept, the last " .. tostring(history[#history]))
    end
    CL.SendNotify(NOTIFY.SendChatMsg, "10", GUIDriver.ChatLine)
    -- A team without a target: no activity, no level bounds, no automatic matching.
    CL.SendNotify(NOTIFY.ApplyForTeam, 0, 0, 0, 0)
    CL.SendNotify(NOTIFY.NpcTalkSelect, GUIDriver.GuideGuid)
    -- Then the second player is challenged, once.
    GUIDriver.Fought = true
    CL.SendNotify(NOTIFY.FightPVPReq, GUIDriver.RivalGuid)
end

-- A bout's count-down: at its first second the player picks the bout's command, a skill (1, the plain
-- attack's) on the rival. A headless player clicks no fighter, which the attack command needs.
function GUIDriver.OnTimeCountDown(message)
    local flag, seconds = message.Parameter[1], message.Parameter[2]
    if flag == 0 and seconds > 0 and not GUIDriver.Chosen then
        GUIDriver.Chosen = true
        note("fight command: skill 1 on fighter " .. GUIDriver.RivalFighter)
        CL.SendNotify(NOTIFY.FightCmd, 3, GUIDriver.RivalFighter, 1)
    end
end

-- What changed in the team; 7 is the first description of a new team.
function GUIDriver.OnTeamInfoUpdate(message)
    if tonumber(message.Parameter[1]) == 7 then
        note("team joined")
    end
end

-- The items changed: the bag windows redraw, once per frame however many notices arrived.
function GUIDriver.OnRefreshBag()
    note("bag refreshed")
end

-- A school skill's level reported ("SKILLID_LEVEL"): the skill windows redraw it.
function GUIDriver.OnMainSkillUpdate()
    note("skills updated")
end

-- A carried or warehouse pet, the slots or a released pet changed: the pet windows redraw their list.
function GUIDriver.OnPetListUpdate()
    note("pet list updated")
end

-- The quest tracking panel was rebuilt: 1 when quests were added, 0 when they changed.
function GUIDriver.OnQuestInfoUpdate(message)
    note("quest update " .. tostring(message.Parameter[1]))
end

-- The bread line: its token is registered as the bag's loaf, then the line goes out.
local function showBread()
    local bread = LD.GetItemGuidByid(GUIDriver.BreadItem)
    if bread == nil or bread == "" then
        note("no bread in the bag to show")
        return
    end
    LD.AddSendItemInfo(GUIDriver.BreadToken, DB.Get_item(GUIDriver.BreadItem).Name,
        tostring(GUIDriver.SelfGuid), bread, "0")
    CL.SendNotify(NOTIFY.SendChatMsg, "10", GUIDriver.ItemLine)
end

-- A chat line stored: "CHANNEL_TEXT" and the speaker's name. The line is shown as a chat window shows
-- it, behind a link to its speaker, in GUIDriver.ChatShown; the link writer escapes the name's mark-up,
-- the raw name stays for lookups.
function GUIDriver.OnChatMessage(message)
    note("chat " .. tostring(message.Parameter[1]) .. " from " .. tostring(message.Parameter[2]))
    local said = tostring(message.Parameter[1]):match("^%d+_(.*)$") or ""
    GUIDriver.ChatShown = LD.PlayerLink(tostring(message.Parameter[2])) .. ": " .. said
    -- The chat manager forgets the registered tokens with every line it sends, and sends the lines
    -- queued: the bread line waits until the plain line is back, so its token is still there.
    if not GUIDriver.BreadShown and message.Parameter[1] == "10_" .. GUIDriver.ChatLine then
        GUIDriver.BreadShown = true
        showBread()
    end
end

function GUIDriver.OnInFight(message)
    if not message.Parameter[1] then
        GUIDriver.Chosen = false
        note("fight over")
    end
end

-- The login windows open while the client still connects; their answer waits for the connection
-- (GM.NetConnected, handed over by the message centre), as a player's typing would.
local function whenConnected(answer)
    if GUIDriver.Connected then
        answer()
    else
        GUIDriver.Pending = answer
    end
end

-- A player reads a box before going on: while one is on screen the next step waits for its answer
-- (GUIDriver.OnBoxClosed, told by the box windows).
GUIDriver.BoxWindows = { "MessageBoxUIBasic", "MessageBoxUINoCoverClose", "ServerReqMessageBox" }

local function boxShown()
    for _, name in ipairs(GUIDriver.BoxWindows) do
        local window = _G[name]
        if window ~= nil and window.Current ~= nil then
            return true
        end
    end
    return false
end

local function whenNoBox(step)
    if boxShown() then
        GUIDriver.AfterBox = step
    else
        step()
    end
end

function GUIDriver.OnBoxClosed()
    if boxShown() then
        return
    end
    local step = GUIDriver.AfterBox
    GUIDriver.AfterBox = nil
    if step ~= nil then
        step()
    end
end

function GUIDriver.OnNetConnected()
    GUIDriver.Connected = true
    local answer = GUIDriver.Pending
    GUIDriver.Pending = nil
    if answer ~= nil then
        answer()
    end
end

function GUIDriver.OnOpenWnd(name, value)
    GUIDriver.Windows[name] = { shown = true, value = value }
    note("open " .. tostring(name))
    -- The sample has no server list window: it takes the first server of the operator's list (group 1,
    -- "Local 1", in tests/fixtures/httppeer/site/list/oem.txt), as a player pressing "enter" at once would,
    -- and its area, the sample's one area (101, as in its boot configuration).
    if name == "SelectServer" then
        GUIDriver.Connected = false
        GUIDriver.Pending = nil
        whenNoBox(function()
            note("choose the first server")
            LD.SetGameDataGroupID(1)
            LD.SetGameDataServerName("Local 1")
            LD.SetGameDataAreaID(101)
            CL.SendNotify(NOTIFY.SelectServerEnd)
        end)
    elseif name == "QuickLogin" then
        -- With an account in the user archive (a second start) the quick login uses it; otherwise
        -- the account login asks for one.
        whenConnected(function()
            if CL.GetAccount() ~= nil then
                note("quick login as " .. CL.GetAccount())
                CL.SendNotify(NOTIFY.QuickLogin_LoginAccount)
            else
                note("no stored account: the account login")
                CL.SendNotify(NOTIFY.BackToSelectLogin)
            end
        end)
    elseif name == "LoginTypeUI" then
        note("choose the account login")
        CL.SendNotify(NOTIFY.SelectAccountLogin)
    elseif name == "AccountLoginUI" then
        -- The account login reads the selected account and its password from the user archive.
        whenConnected(function()
            note("log in as " .. GUIDriver.Account)
            CL.SetArchiver("UserArchiver", "account", GUIDriver.Account)
            CL.SetArchiver("UserArchiver", "current", GUIDriver.Account)
            CL.SetArchiver("UserArchiver", "pwd", GUIDriver.Password)
            CL.SendNotify(NOTIFY.AccountInputCompleted)
        end)
    elseif name == "SelectRole" then
        local roles = LD.GetRoleBriefInfos()
        if roles ~= nil and #roles > 0 then
            note("enter the game as " .. roles[1].name)
            LD.SetCurrentEnterPlayer(roles[1].name)
            CL.SendNotify(NOTIFY.EnterGame)
        end
    elseif name == "CreateRole" then
        -- The sample has no role creation window; the loopback server's list always carries a role.
        note("no role to create with")
    end
end

function GUIDriver.OnCloseWnd(name)
    GUIDriver.Windows[name] = nil
    note("close " .. tostring(name))
end

function GUIDriver.OnVisableWnd(name, shown)
    local wnd = GUIDriver.Windows[name] or {}
    wnd.shown = shown
    GUIDriver.Windows[name] = wnd
    note("visible " .. tostring(name) .. " " .. tostring(shown))
end

function GUIDriver.OnUIScriptRefresh(name, value)
    note("refresh " .. tostring(name) .. " " .. tostring(value))
end

function GUIDriver.OnDestroyWnd(name)
    GUIDriver.Windows[name] = nil
    note("destroy " .. tostring(name))
end
