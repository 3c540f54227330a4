#pragma once
// Short notices that rise on the screen without stopping play. Texts are queued and placed one per
// frame into three bubble slots stacked at fixed heights: a new bubble enters at the lowest height and
// older ones move up a step; with all three in use the oldest is taken back and reused. The window
// "MessageBubbleUI" draws them from the placement messages and hands a slot back when its bubble ends.
// Main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "game/app/Manager.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

struct BubbleUIStatusInfo
{
    int32_t m_BubbleIndex = 0;
    int32_t m_BubblePosID = 0;
};

class MessageBubbleManager : public Manager
{
public:
    static constexpr const char* BubbleWnd = "MessageBubbleUI";
    static constexpr int32_t m_ShowBubbleMaxCount = 3;

    ~MessageBubbleManager() override;

    void OnInitMessageBubble(const CorvaFramework::BaseMessage& message);
    void AddMessageBubbleMsg(const CorvaFramework::BaseMessage& message);
    // A slot's bubble has ended; a slot that is not in use changes nothing.
    void ReleaseBubbleByIndex(int32_t index);
    // Places the oldest queued text now.
    void PopBubble();
    // The height of the step of the slot at that index; 0 for an index without a slot.
    int32_t GetBubblePosYByIndex(int32_t index) const;

    size_t QueuedCount() const { return m_BubbleMsgQueue.size(); }

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnRelease() override;

private:
    void RegisterHandlers(bool add);
    void InitBubbleInfo();
    Platform::Routine PopRoutine();
    void Place(const std::string& text);
    // Moves the slot up one step (at most the top) and tells the script.
    void Raise(BubbleUIStatusInfo& info, bool tell);

    std::deque<std::string> m_BubbleMsgQueue;
    std::vector<std::unique_ptr<BubbleUIStatusInfo>> m_BubbleUIInfos;
    const std::array<int32_t, 3> m_BubblePosY{58, 118, 178};
    std::deque<BubbleUIStatusInfo*> m_CurUseBubbleQueue;
    std::deque<BubbleUIStatusInfo*> m_CurNoUseBubbleQueue;
    Platform::RoutineHandle m_PopIEnumerator;
    bool m_Registered = false;
};

} // namespace CorvaGame
