/*
 * Turns notification texts into bubbles on a small set of reusable slots. The bus handler queues
 * texts, a per-frame routine takes one off, and Place picks a slot and tells the window through
 * bus messages. Once InitBubbleInfo has run, each slot sits in exactly one of two deques, in use
 * (oldest at the front) or free, and m_BubbleUIInfos owns them all.
 */
#include "game/gui/MessageBubbleManager.h"

#include <algorithm>
#include <utility>

#include "framework/base/NoneBehaviour.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/gui/GameGeneralScriptUtility.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::Modules;
using Boxed = Platform::Runtime::Boxed;

MessageBubbleManager::~MessageBubbleManager()
{
    RegisterHandlers(false);
}

bool MessageBubbleManager::OnInitialization()
{
    EnableMono();
    return true;
}

Platform::Routine MessageBubbleManager::OnStart()
{
    RegisterHandlers(true);
    InitBubbleInfo();
    if (CorvaFramework::NoneBehaviour* host = Behaviour())
    {
        // The routine starts after InitBubbleInfo, so its first pass already finds the slots. The
        // handle is kept because PopRoutine never ends by itself and OnRelease has to stop it.
        m_PopIEnumerator = host->StartRoutine([this] { return PopRoutine(); });
    }
    co_return;
}

void MessageBubbleManager::OnRelease()
{
    RegisterHandlers(false);
    if (CorvaFramework::NoneBehaviour* host = Behaviour())
    {
        host->StopRoutine(m_PopIEnumerator);
    }
    m_PopIEnumerator.Reset();
}

void MessageBubbleManager::RegisterHandlers(bool add)
{
    CorvaFramework::MessageModule* bus = Modules::Message();
    if (bus == nullptr || add == m_Registered)
    {
        return;
    }
    const CorvaFramework::OnMessage init(this, &MessageBubbleManager::OnInitMessageBubble);
    const CorvaFramework::OnMessage add_(this, &MessageBubbleManager::AddMessageBubbleMsg);
    if (add)
    {
        bus->Register(GM::SelectServer, init);
        bus->Register(NOTIFY::ShowMessageBubble, add_);
    }
    else
    {
        bus->UnRegister(GM::SelectServer, init);
        bus->UnRegister(NOTIFY::ShowMessageBubble, add_);
    }
    m_Registered = add;
}

void MessageBubbleManager::InitBubbleInfo()
{
    // Both deques hold plain pointers into m_BubbleUIInfos, so they are emptied together with it;
    // otherwise they would point at destroyed slots.
    m_BubbleMsgQueue.clear();
    m_BubbleUIInfos.clear();
    m_CurUseBubbleQueue.clear();
    m_CurNoUseBubbleQueue.clear();
    for (int32_t index = 0; index < m_ShowBubbleMaxCount; ++index)
    {
        auto info = std::make_unique<BubbleUIStatusInfo>();
        info->m_BubbleIndex = index;
        // The pointer is taken before the move empties info. It stays valid as the vector grows,
        // because the slot itself lives on the heap.
        m_CurNoUseBubbleQueue.push_back(info.get());
        m_BubbleUIInfos.push_back(std::move(info));
    }
}

void MessageBubbleManager::OnInitMessageBubble(const BaseMessage& /*message*/)
{
    if (!CorvaFramework::GUIScript::HasWnd(BubbleWnd))
    {
        GameGeneralScriptUtility::SendNotify(static_cast<int32_t>(NOTIFY::OpenWnd),
                                             {Boxed(std::string(BubbleWnd))});
    }
}

void MessageBubbleManager::AddMessageBubbleMsg(const BaseMessage& message)
{
    // A text raised before the window exists is dropped, not kept for later.
    if (CorvaFramework::GUIScript::HasWnd(BubbleWnd))
    {
        m_BubbleMsgQueue.push_back(message.Get<std::string>(0));
    }
}

Platform::Routine MessageBubbleManager::PopRoutine()
{
    while (true)
    {
        // One text per frame: three texts queued together appear over three frames, each pushing
        // the earlier ones up.
        PopBubble();
        co_await Platform::NextFrame{};
    }
}

void MessageBubbleManager::PopBubble()
{
    if (m_BubbleMsgQueue.empty() || m_BubbleUIInfos.empty())
    {
        return;
    }
    std::string text = std::move(m_BubbleMsgQueue.front());
    m_BubbleMsgQueue.pop_front();
    Place(text);
}

void MessageBubbleManager::Raise(BubbleUIStatusInfo& info, bool tell)
{
    // The step goes 0, 1, 2 and then stays at 2, which is heights 58, 118 and 178. After this line
    // it is at least 1, so reading the height at step - 1 below stays in range.
    info.m_BubblePosID = std::min(info.m_BubblePosID + 1, m_ShowBubbleMaxCount - 1);
    if (!tell)
    {
        return;
    }
    if (CorvaFramework::MessageModule* bus = Modules::Message())
    {
        bus->Send(GM::ChangeMessageBubblePos, info.m_BubbleIndex, m_BubblePosY[info.m_BubblePosID], true,
                  m_BubblePosY[info.m_BubblePosID - 1]);
    }
}

void MessageBubbleManager::Place(const std::string& text)
{
    CorvaFramework::MessageModule* bus = Modules::Message();
    if (bus == nullptr)
    {
        return;
    }
    // With slots 0, 1 and 2 at heights 178, 118 and 58, a fourth text resets slot 0, raises slot 1
    // to 178 and slot 2 to 118, then shows slot 0 at 58. The reused slot leaves the deque before
    // the loop so that it is not raised too, and rejoins at the back as the newest.
    if (m_CurUseBubbleQueue.size() >= static_cast<size_t>(m_ShowBubbleMaxCount))
    {
        BubbleUIStatusInfo* reused = m_CurUseBubbleQueue.front();
        m_CurUseBubbleQueue.pop_front();
        bus->Send(GM::RestMessageBubble, reused->m_BubbleIndex);
        for (BubbleUIStatusInfo* info : m_CurUseBubbleQueue)
        {
            Raise(*info, true);
        }
        reused->m_BubblePosID = 0;
        bus->Send(GM::ShowMessageBubbleUI, reused->m_BubbleIndex, text, m_BubblePosY[0], false);
        m_CurUseBubbleQueue.push_back(reused);
        return;
    }
    for (BubbleUIStatusInfo* info : m_CurUseBubbleQueue)
    {
        Raise(*info, true);
    }
    // A free slot must exist here: fewer than three are in use, and every slot is in one deque or
    // the other.
    BubbleUIStatusInfo* slot = m_CurNoUseBubbleQueue.front();
    m_CurNoUseBubbleQueue.pop_front();
    slot->m_BubblePosID = 0;
    bus->Send(GM::ShowMessageBubbleUI, slot->m_BubbleIndex, text, m_BubblePosY[0]);
    m_CurUseBubbleQueue.push_back(slot);
}

void MessageBubbleManager::ReleaseBubbleByIndex(int32_t index)
{
    for (auto it = m_CurUseBubbleQueue.rbegin(); it != m_CurUseBubbleQueue.rend(); ++it)
    {
        if ((*it)->m_BubbleIndex == index)
        {
            BubbleUIStatusInfo* slot = *it;
            // A reverse iterator's base is one element further on, so std::next is needed to erase
            // the slot just found. The erase invalidates the iterator, which is why the slot is
            // saved first and the loop ends at once.
            m_CurUseBubbleQueue.erase(std::next(it).base());
            // The remaining bubbles keep their steps; a gap left by this slot is not closed
            // downwards.
            m_CurNoUseBubbleQueue.push_back(slot);
            return;
        }
    }
}

int32_t MessageBubbleManager::GetBubblePosYByIndex(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_BubbleUIInfos.size())
    {
        return 0;
    }
    // A released slot still reports the height of its last step, such as 118 for step 1, until it
    // is placed again.
    return m_BubblePosY[m_BubbleUIInfos[index]->m_BubblePosID];
}

} // namespace CorvaGame
