-- The box the game asks the player a question in, without covering the screen behind it: team and
-- friend invitations, marriage questions, the PVP entry, disciple notices. The box manager hands it each
-- record ("|"-joined: type, key, text, script, OK and Cancel functions, style, OK, Cancel and title
-- texts, width, height, colour, count-down, its end function, its place) as GM.MessageBox, and "0" once
-- its queue is empty. Headless, the shown box is MessageBoxUINoCoverClose.Current and a log line; the
-- player's presses are OnSureClick and OnCancelClick.
MessageBoxUINoCoverClose = { Current = nil }

local boxwindow = require "boxwindow"

function MessageBoxUINoCoverClose.Main()
    CL.RegisterMessage(GM.MessageBox, "MessageBoxUINoCoverClose", "OnMessageBox")
end

function MessageBoxUINoCoverClose.OnMessageBox(record)
    local f = boxwindow.Receive(MessageBoxUINoCoverClose, "MessageBoxUINoCoverClose", record)
    if f == nil then
        return
    end
    local shown = { record = record, type = f[1], key = f[2], text = f[3], script = f[4], ok = f[8],
        cancel = f[9], title = f[10], countdown = tonumber(f[14]) or 0 }
    MessageBoxUINoCoverClose.Current = shown
    local line = "MessageBoxUINoCoverClose: " .. tostring(shown.title) .. ": " .. tostring(shown.text)
        .. " [" .. tostring(shown.ok) .. "|" .. tostring(shown.cancel) .. "]"
    if shown.countdown > 0 then
        line = line .. " (" .. shown.countdown .. " s)"
    end
    print(line)
end

-- A question that needs an answer stays up until the script that asked takes it down. When that
-- script is not in this content nothing would, and the player's press would leave the box (and every
-- box queued behind it) standing: the press then takes it down itself.
local function answer(notify)
    local shown = MessageBoxUINoCoverClose.Current
    if shown == nil then
        return
    end
    CL.SendNotify(notify, shown.key)
    if MessageBoxUINoCoverClose.Current == shown and _G[shown.script] == nil then
        CL.MessageBoxRemove(shown.record)
    end
end

-- The first button ("确定", or the asker's own text): the manager calls the box's OK function.
function MessageBoxUINoCoverClose.OnSureClick()
    answer(NOTIFY.MessageBoxSure)
end

-- The second button ("取消", or the asker's own text): the manager calls the box's Cancel function.
function MessageBoxUINoCoverClose.OnCancelClick()
    answer(NOTIFY.MessageBoxCancel)
end
