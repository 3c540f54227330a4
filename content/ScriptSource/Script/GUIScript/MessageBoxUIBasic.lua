-- The basic message box: a title, the text and an OK button. The box manager hands it each record
-- ("|"-joined: type, key, text, script, OK and Cancel functions, style, OK, Cancel and title texts,
-- ...) as GM.MessageBox, and "0" once its queue is empty. Headless, the shown box is
-- MessageBoxUIBasic.Current and a log line; the player's OK press is OnSureClick.
MessageBoxUIBasic = { Current = nil }

local boxwindow = require "boxwindow"

function MessageBoxUIBasic.Main()
    CL.RegisterMessage(GM.MessageBox, "MessageBoxUIBasic", "OnMessageBox")
end

function MessageBoxUIBasic.OnMessageBox(record)
    local f = boxwindow.Receive(MessageBoxUIBasic, "MessageBoxUIBasic", record)
    if f ~= nil then
        MessageBoxUIBasic.Current = { key = f[2], text = f[3], ok = f[8], title = f[10] }
        print("MessageBoxUIBasic: " .. tostring(f[10]) .. ": " .. tostring(f[3]) .. " [" .. tostring(f[8]) .. "]")
    end
end

-- The OK button: the manager calls the box's own OK function and shows the next box, or "0".
function MessageBoxUIBasic.OnSureClick()
    if MessageBoxUIBasic.Current ~= nil then
        CL.SendNotify(NOTIFY.MessageBoxSure, "sure")
    end
end
