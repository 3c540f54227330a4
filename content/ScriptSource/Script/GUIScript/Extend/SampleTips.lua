-- A shared window script (preloaded); windows send it script messages.
SampleTips = {}

function SampleTips.OnMessage(text)
    print("tips: " .. tostring(text))
end
