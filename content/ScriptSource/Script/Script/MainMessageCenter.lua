-- Receives the framework messages that scripts listen to, one call a frame.
MainMessageCenter = {}

function MainMessageCenter.Main()
    print("message centre started")
end

function MainMessageCenter.OnMessageDispatch(...)
    print("messages dispatched: " .. select("#", ...))
end
