-- The update window: the update pass names what it does and fetches, and reports the current file's and
-- the whole pass's progress, in per cent. Headless, each report is a log line; the pass's progress is
-- drawn as a bar.
UpdateUI = {}

local function bar(value)
    local filled = math.floor(math.max(0, math.min(100, value)) / 5)
    return "[" .. string.rep("#", filled) .. string.rep("-", 20 - filled) .. "]"
end

function UpdateUI.Main()
    print("UpdateUI: open")
end

function UpdateUI.OnStateTipChange(text)
    print("UpdateUI: " .. tostring(text))
end

function UpdateUI.OnTaskTipChange(text)
    print("UpdateUI: " .. tostring(text))
end

function UpdateUI.OnTaskNameChange(name)
    if name ~= nil and name ~= "" then
        print("UpdateUI: fetching " .. tostring(name))
    end
end

function UpdateUI.OnTaskNumberChange(text)
    if text ~= nil and text ~= "" then
        print("UpdateUI: file " .. tostring(text))
    end
end

function UpdateUI.OnTaskValueChange(value)
    print(string.format("UpdateUI: file %d%%", value))
end

function UpdateUI.OnStateValueChange(value)
    print(string.format("UpdateUI: update %s %d%%", bar(value), value))
end

function UpdateUI.SetDecompressionTipVisible(shown)
    if shown then
        print("UpdateUI: unpacking")
    end
end
