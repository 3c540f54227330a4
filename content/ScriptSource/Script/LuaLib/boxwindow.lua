-- A library module: what the box windows share, required by each from the script cache. A box window
-- reads the manager's "|"-joined records and keeps the box on screen in its table's Current until the
-- record "0" closes it, which it tells the window driver.
local boxwindow = {}

function boxwindow.Fields(record)
    local found = {}
    for field in (tostring(record) .. "|"):gmatch("([^|]*)|") do
        table.insert(found, field)
    end
    return found
end

-- Takes a record for the window `name` (whose table is `window`); answers its fields, or nil when the
-- record closed the box.
function boxwindow.Receive(window, name, record)
    if record == nil or record == "0" then
        window.Current = nil
        print(name .. ": closed")
        if GUIDriver ~= nil then
            GUIDriver.OnBoxClosed()
        end
        return nil
    end
    -- The window the manager looks for before it messages the script again.
    if not GUI.HasWnd(name) then
        GUI.CreateWnd(name, name, 0, 0)
    end
    return boxwindow.Fields(record)
end

return boxwindow
