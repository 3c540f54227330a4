-- Receives the framework messages that scripts listen to, one call a frame.
MainMessageCenter = {}

function MainMessageCenter.Main()
    print("message centre started")
end

function MainMessageCenter.OnMessageDispatch(...)
    -- Each message names the script table and function registered for it (CL.RegisterMessage).
    for i = 1, select("#", ...) do
        local message = select(i, ...)
        local receiver = _G[message.ScriptName]
        local call = receiver ~= nil and receiver[message.MethodName] or nil
        if call ~= nil then
            call(message)
        end
    end
end
