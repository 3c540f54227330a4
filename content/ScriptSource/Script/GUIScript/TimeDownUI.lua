-- The fight's count-down window, opened on top with the fight window and closed at the fight's end
-- through the driver's notice. Headless, it draws nothing and logs its opening; the count-down itself
-- reaches the driver (GM.TimeCountDown), which chooses the fight command.
TimeDownUI = {}

function TimeDownUI.Main()
    print("TimeDownUI: open")
end

function TimeDownUI.Destroy()
    print("TimeDownUI: destroyed")
end
