#pragma once
// Walks the player through a fixed list of texts in the list window script "MessageBoxListUI", one text
// at a time: next, previous and repeat steps, and "0" (close) once the last text is confirmed. An answer
// naming a text that is no longer on screen is ignored. The client's manager slots do not include this
// manager, so it runs only where an owner creates and starts it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "game/app/Manager.h"

namespace CorvaGame
{

class MessageBoxPopListManager : public Manager
{
public:
    MessageBoxPopListManager();
    ~MessageBoxPopListManager() override;

    // Starts a run; an empty list changes nothing.
    void CreateMessageListBox(const std::vector<std::string>& list);
    void MoveNextStep(const std::string& text);
    void MovePreStep(const std::string& text);
    void Repeat(const std::string& text);

    void OnMessageListBoxNext(const CorvaFramework::BaseMessage& message);
    void OnMessageListBoxPre(const CorvaFramework::BaseMessage& message);

    int32_t CurrentStep() const { return m_CurrentStep; }
    const std::string& CurrentInfo() const { return m_CurrentInfo; }

protected:
    Platform::Routine OnStart() override;
    void OnRelease() override;

private:
    void RegisterHandlers(bool add);
    bool LastOnScreen() const;
    void Show();
    void Close();
    static void SendToScript(const std::string& text);

    int32_t m_CurrentStep = -1;
    std::string m_CurrentInfo;
    std::vector<std::string> m_PopList;
    bool m_Registered = false;
    std::shared_ptr<MessageBoxPopListManager*> m_Alive;
};

} // namespace CorvaGame
