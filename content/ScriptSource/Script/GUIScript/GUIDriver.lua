-- The window driver: the game's window notices arrive here and open, close, show and refresh windows.
-- Headless, it keeps each window's state in GUIDriver.Windows and logs what it does.
GUIDriver = { Windows = {}, Calls = {} }

local function note(line)
    table.insert(GUIDriver.Calls, line)
    print("GUIDriver: " .. line)
end

function GUIDriver.Main()
    note("Main")
end

function GUIDriver.OnOpenWnd(name, value)
    GUIDriver.Windows[name] = { shown = true, value = value }
    note("open " .. tostring(name))
    -- The sample has no server list window: it takes the first server of the operator's list (group 1,
    -- "Local 1", in tests/fixtures/httppeer/site/list/oem.txt), as a player pressing "enter" at once would.
    if name == "SelectServer" then
        note("choose the first server")
        LD.SetGameDataGroupID(1)
        LD.SetGameDataServerName("Local 1")
        CL.SendNotify(NOTIFY.SelectServerEnd)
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
