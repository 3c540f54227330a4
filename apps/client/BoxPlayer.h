#pragma once
// The player's part for the boxes the client shows: the message boxes of the window scripts and the
// system message box. Each shown box is printed as "box: <text> (frame N)"; once the player has had a
// short pause on the game clock to read it, its OK button is pressed (the window script's OnSureClick,
// or a submit on the system box's OK button) and "box answered: <box> (frame N)" is printed. Main
// thread; Update runs after every frame.

#include <string>
#include <vector>

namespace CorvaClient
{

class BoxPlayer
{
public:
    // Game seconds between a box appearing and its answer.
    static constexpr double PauseSeconds = 2.0;
    // The name the system message box is reported by.
    static constexpr const char* SystemBox = "SystemMessageBox";

    // Starts listening to the message-box manager.
    static void Install();
    // Notices a newly opened system box and answers the boxes whose pause is over.
    static void Update();

    BoxPlayer() = delete;

private:
    struct Pending
    {
        std::string box;
        double due = 0.0;
    };
    struct State
    {
        std::vector<Pending> pending;
        // The text of the open system box, empty while it is closed.
        std::string systemText;
    };
    static State& Current();
    static void OnShown(const std::string& box, const std::string& text);
    static void WatchSystemBox();
    static void Press(const std::string& box);
};

} // namespace CorvaClient
