-- The box the game server asks for and waits on: the text and its button. The box manager hands it each
-- record ("|"-joined: text, button text, dialogue id, time-out) as GM.MessageBox, and "0" once its queue
-- is empty. Headless, the shown box is ServerReqMessageBox.Current and a log line; the player's press
-- of the button is OnSureClick, answered with the dialogue id.
ServerReqMessageBox = { Current = nil }

local boxwindow = require "boxwindow"

function ServerReqMessageBox.Main()
    CL.RegisterMessage(GM.MessageBox, "ServerReqMessageBox", "OnMessageBox")
end

function ServerReqMessageBox.OnMessageBox(record)
    local f = boxwindow.Receive(ServerReqMessageBox, "ServerReqMessageBox", record)
    if f ~= nil then
        ServerReqMessageBox.Current = { text = f[1], button = f[2], dialogue = f[3] }
        print("ServerReqMessageBox: " .. tostring(f[1]) .. " [" .. tostring(f[2]) .. "]")
    end
end

-- The button: the answer carries the dialogue id and the first button's id.
function ServerReqMessageBox.OnSureClick()
    local shown = ServerReqMessageBox.Current
    if shown ~= nil then
        CL.SendNotify(NOTIFY.ServerReqMessageBoxBack, shown.dialogue, 0)
    end
end
