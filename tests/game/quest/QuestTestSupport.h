#pragma once
// A fresh, initialised quest manager on a client connected to a loopback game server, with the own role on
// an open map, the quest rows and hooks installed, quests added the way the server adds them, and the bus
// messages it raises recorded as (id, text arguments) by the network fixture.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/fight/FightDataManager.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/pet/PetDataManager.h"
#include "game/quest/QuestDataManager.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleCustomNotices.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace QuestTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::QuestDataManager;
using NetManagerSupport::Body;
using NetManagerSupport::Id;
using NetManagerSupport::Raised;

constexpr uint64_t SelfId = 4294967301;

// The fields a test usually sets, chained: Q(7).Type(3).Stamp(10); the rest of the record stays at its
// defaults.
struct QuestDraft
{
    explicit QuestDraft(uint32_t questId) : id(questId) {}
    QuestDraft& Type(uint32_t v)
    {
        type = v;
        return *this;
    }
    QuestDraft& State(uint8_t v)
    {
        state = v;
        return *this;
    }
    QuestDraft& Track(bool v)
    {
        track = v;
        return *this;
    }
    QuestDraft& Stamp(uint32_t v)
    {
        stamp = v;
        return *this;
    }
    QuestDraft& Name(std::string v)
    {
        name = std::move(v);
        return *this;
    }
    QuestDraft& AcceptNpc(uint64_t v)
    {
        acceptNpc = v;
        return *this;
    }
    QuestDraft& CommitNpc(uint64_t v)
    {
        commitNpc = v;
        return *this;
    }
    QuestDraft& Award(std::string v)
    {
        award = std::move(v);
        return *this;
    }
    QuestDraft& TrackTarget(std::string v)
    {
        trackTarget = std::move(v);
        return *this;
    }
    QuestDraft& Received(bool v)
    {
        received = v;
        return *this;
    }

    uint32_t id = 0;
    uint32_t type = 0;
    uint8_t state = 1;
    bool track = true;
    uint32_t stamp = 0;
    std::string name;
    uint64_t acceptNpc = 0;
    uint64_t commitNpc = 0;
    std::string award;
    std::string trackTarget;
    bool received = false;
};

inline QuestDraft Q(uint32_t id)
{
    return QuestDraft(id);
}

inline QUEST_INFO::Ptr QuestInfo(const QuestDraft& spec)
{
    auto info = QUEST_INFO::Create();
    info->task_id = spec.id;
    info->task_type = spec.type;
    info->task_state = spec.state;
    info->task_can_track = spec.track ? 1 : 0;
    info->task_changed_time = spec.stamp;
    info->task_name = spec.name.empty() ? "Q" + std::to_string(spec.id) : spec.name;
    info->accept_npc = spec.acceptNpc;
    info->commit_npc = spec.commitNpc;
    info->task_award = spec.award;
    info->track_target = spec.trackTarget;
    info->display_location = spec.received ? 1 : 0;
    return info;
}

inline void AddNpcRow(uint16_t id, const std::string& name, uint64_t logo)
{
    auto row = std::make_shared<npc>();
    row->Id = id;
    row->Name = name;
    row->FunctionLogo = logo;
    npcDataPool::Instance().Add(id, row);
}

inline void AddGlobalConfig(const std::string& key, const std::string& value)
{
    auto row = std::make_shared<GameGlobalConfig>();
    row->ID = key;
    row->Value = value;
    GameGlobalConfigDataPool::Instance().Add(key, row);
}

class QuestFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::PetDataManager::ResetInstanceForTests();
        QuestDataManager::ResetInstanceForTests();
        CorvaGame::RoleCustomHooks::Current() = {};
        CorvaGame::FightDataManager::Instance().SetIsFighting(false);
        for (int32_t id : {Id(GM::QuestInfoUpdate), Id(GM::NpcDialogBox), Id(GM::TeamLearderOpr),
                           Id(NOTIFY::ShowMessageBubble)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &QuestFixture::OnRaised));
        }
        CorvaGame::RegisterQuestServices();
        Quests().Initialization();
        self = OpenMapWithSelf(SelfId);
        ASSERT_NE(self, nullptr);
        Step();
        raisedMessages.clear();
    }
    void TearDown() override
    {
        QuestDataManager::ResetInstanceForTests();
        CorvaGame::PetDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::RoleCustomHooks::Current() = {};
        CorvaGame::FightDataManager::Instance().SetIsFighting(false);
        npcDataPool::Instance().Clear();
        GameGlobalConfigDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

    static QuestDataManager& Quests() { return QuestDataManager::Instance(); }
    static int64_t Tick() { return Platform::Engine::Time::TickCount(); }

    // Sends the notice from the server, then a count for a marker quest that the test waits for: everything
    // before it was handled. The marker asks for no update of its own kind.
    template <class Message> void Receive(const Message& message)
    {
        ASSERT_TRUE(server.SendFrame(3, Message::protocolid, Body(message)));
        auto marker = QuestTrackCountNtf::Create();
        marker->quest_id = MarkerQuest;
        marker->track_id = 1;
        marker->track_count = ++markers;
        ASSERT_TRUE(server.SendFrame(3, QuestTrackCountNtf::protocolid, Body(*marker)));
        ASSERT_TRUE(PumpNetwork([&] { return Quests().FindQuestTrackNum(MarkerQuest, 1, 0) == markers; }));
    }

    void AddQuest(const QuestDraft& spec)
    {
        auto notice = QuestAddNtf::Create();
        notice->quest = QuestInfo(spec);
        Receive(*notice);
    }
    void AddQuest(uint32_t id, uint32_t type, uint8_t state, bool track = true, uint32_t stamp = 0)
    {
        AddQuest(Q(id).Type(type).State(state).Track(track).Stamp(stamp));
    }
    void AddQuestList(const std::vector<QuestDraft>& specs, std::optional<uint8_t> num = std::nullopt)
    {
        auto notice = QuestAddListNtf::Create();
        for (const QuestDraft& spec : specs)
        {
            notice->quest.push_back(QuestInfo(spec));
        }
        notice->num = num.value_or(static_cast<uint8_t>(specs.size()));
        Receive(*notice);
    }
    void SetState(uint32_t id, uint8_t state, uint32_t stamp)
    {
        auto notice = QuestStateNtf::Create();
        notice->quest_id = id;
        notice->quest_state = state;
        notice->changed_time = stamp;
        Receive(*notice);
    }

    // Steps frames until the pending tracking update has fired; the raised messages are kept.
    void FlushUpdate()
    {
        ASSERT_TRUE(RunUntil([this] { return RaisedOf(GM::QuestInfoUpdate) > 0; }, 100));
    }
    size_t RaisedOf(GM id) const { return RaisedCount(Id(id)); }
    static size_t RaisedOf(GM id, const std::vector<Raised>& raised)
    {
        size_t count = 0;
        for (const Raised& entry : raised)
        {
            count += entry.id == Id(id) ? 1 : 0;
        }
        return count;
    }
    std::vector<int32_t> TrackedIds() const
    {
        std::vector<int32_t> ids;
        for (const auto& entry : Quests().GetQuestExts())
        {
            ids.push_back(entry->TaskID);
        }
        return ids;
    }

    // The next request of that id the client sent, decoded; none when none comes.
    template <class Message> typename Message::Ptr NextRequest(size_t& seen)
    {
        std::optional<CorvaTest::Bytes> body = NextBodyOf(3, Message::protocolid, seen);
        if (!body)
        {
            return nullptr;
        }
        CorvaFramework::WireReader reader(*body);
        return Message::FromStream(reader);
    }

    static constexpr uint32_t MarkerQuest = 0xFFFFFF00u;
    CorvaGame::Role* self = nullptr;
    uint32_t markers = 0;
};

} // namespace QuestTest
