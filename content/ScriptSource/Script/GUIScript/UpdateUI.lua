-- The update window: the update pass names the file it fetches and reports the file's and the whole
-- pass's progress, in per cent. Headless, each report is a log line.
UpdateUI = {}

function UpdateUI.OnTaskNameChange(name)
    print("UpdateUI: " .. tostring(name))
end

function UpdateUI.OnTaskValueChange(value)
    print(string.format("UpdateUI: file %d%%", value))
end

function UpdateUI.OnStateValueChange(value)
    print(string.format("UpdateUI: update %d%%", value))
end
