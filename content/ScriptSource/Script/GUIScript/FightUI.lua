-- The fight window, opened on top when a fight begins; the fight's end refreshes it with false (the
-- driver logs the refresh). Headless, it draws nothing and logs its opening.
FightUI = {}

function FightUI.Main()
    print("FightUI: open")
end

function FightUI.Destroy()
    print("FightUI: destroyed")
end
