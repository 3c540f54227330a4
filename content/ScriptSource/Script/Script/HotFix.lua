-- Run at the end of every update pass, once the updated scripts are loaded again; mends go here.
HotFix = {}

function HotFix.Main()
    print("hot fix: nothing to mend")
end
