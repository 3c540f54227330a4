#pragma once
// A fresh activity manager on a client connected to a loopback game server, with activity rows made by
// the test, the own role at a chosen level, and the server clock set to a chosen local time through the
// guild manager's offset in the engine stand-in's zone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "framework/utility/Logic_define.h"
#include "game/activity/ActivityDataManager.h"
#include "game/activity/ActivityServices.h"
#include "game/guild/FactionDataManager.h"
#include "game/guild/GuildServices.h"
#include "game/net/GameServerHooks.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Clock.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace ActivityTest
{

using namespace NetworkProtocol;
using CorvaGame::ActivityDataManager;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;

constexpr uint64_t SelfGuid = 4294967297ull;

// A shown, everyday row of the given type and level range.
inline std::shared_ptr<activity> AddRow(uint16_t id, uint8_t type = 0, uint16_t levelMin = 1,
                                        uint16_t levelMax = 100)
{
    auto row = std::make_shared<activity>();
    row->Id = id;
    row->Type = type;
    row->LevelMin = levelMin;
    row->LevelMax = levelMax;
    row->TimeType = 1;
    row->Time = "-1";
    row->TimeStart = "0";
    row->TimeEnd = "0";
    row->Show = 1;
    activityDataPool::Instance().Add(id, row);
    return row;
}

struct RecordSpec
{
    uint32_t id = 0;
    uint8_t status = 0;
    uint16_t point = 0;
};

inline RecordSpec Record(uint32_t id, uint8_t status = 0, uint16_t point = 0)
{
    return {id, status, point};
}

class ActivityFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        ActivityDataManager::ResetInstanceForTests();
        CorvaGame::FactionDataManager::ResetInstanceForTests();
        for (GM id : {GM::RefreshFactionActivity, GM::RefreshActivityInfo, GM::ShowActivityCalendar})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &ActivityFixture::OnRaised));
        }
        Bus().Register(Id(NOTIFY::ShowMessageBubble),
                       CorvaFramework::OnMessage(this, &ActivityFixture::OnRaised));
        CorvaGame::RegisterActivityServices();
        CorvaGame::RegisterGuildServices();
        Activity().Initialization();
        Step();
        seen = server.Frames().size();
        raisedMessages.clear();
        log.Clear();
    }
    void TearDown() override
    {
        ActivityDataManager::ResetInstanceForTests();
        CorvaGame::FactionDataManager::ResetInstanceForTests();
        activityDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
    }

    static ActivityDataManager& Activity() { return ActivityDataManager::Instance(); }

    // The own role on a running map, at that level and job.
    CorvaGame::Role* SelfAt(int32_t level, int32_t job = 1)
    {
        CorvaGame::Role* self = Roles().Self() != nullptr ? Roles().Self() : OpenMapWithSelf(SelfGuid);
        if (self != nullptr)
        {
            self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_level, level);
            self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_job, job);
        }
        return self;
    }

    // The server's seconds of that local time in the zone of `zoneMinutes`.
    int64_t SecondsOf(Platform::Engine::LocalDateTime local, int zoneMinutes)
    {
        static const int64_t epoch = Platform::Engine::LocalDateTime{1970, 1, 1, 0, 0, 0, 0}.ToTicks();
        return (local.ToTicks() - epoch) / Platform::Engine::TicksPerSecond - int64_t{zoneMinutes} * 60;
    }

    // Sets the zone and moves the server clock to that local time through the guild manager's offset.
    int64_t SetNow(Platform::Engine::LocalDateTime local, int zoneMinutes = 0)
    {
        harness.Clock().SetUtcOffset(zoneMinutes);
        const int64_t seconds = SecondsOf(local, zoneMinutes);
        CorvaGame::GameServerHooks::Current().SetServerTimeOffset(
            static_cast<int32_t>(seconds - CorvaGame::SceneTool::GetTickCount()));
        return seconds;
    }

    static std::unique_ptr<CampaignListAck> List(uint8_t type, const std::vector<RecordSpec>& records,
                                                 uint32_t svrTime = 0)
    {
        auto ack = std::make_unique<CampaignListAck>();
        ack->svr_time = svrTime;
        ack->type = type;
        ack->count = static_cast<uint32_t>(records.size());
        for (const RecordSpec& spec : records)
        {
            CAMPAIGN_INFO::Ptr record = CAMPAIGN_INFO::Create();
            record->id = spec.id;
            record->count = 1;
            record->max_count = 3;
            record->point = spec.point;
            record->max_point = 10;
            record->status = spec.status;
            ack->campaigns.push_back(std::move(record));
        }
        return ack;
    }

    // The messages delivered since the last call ("RefreshActivityInfo 0"), after one more frame.
    std::vector<std::string> TakeRaised()
    {
        return TakeRaisedTexts([](int32_t id) { return Name(id); });
    }

    // The requests the server took since the last call, as texts. A prize request of type 255 marks the end.
    std::vector<std::string> Sent()
    {
        Activity().OnReqNoobActGetPrize(255, 0);
        return RequestsBeforeMarker("marker", seen, &RequestText);
    }

    size_t seen = 0;

private:
    static std::string Name(int32_t id)
    {
        if (id == Id(GM::RefreshFactionActivity))
        {
            return "RefreshFactionActivity";
        }
        if (id == Id(GM::RefreshActivityInfo))
        {
            return "RefreshActivityInfo";
        }
        if (id == Id(GM::ShowActivityCalendar))
        {
            return "ShowActivityCalendar";
        }
        return id == Id(NOTIFY::ShowMessageBubble) ? "ShowMessageBubble" : std::to_string(id);
    }

    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        switch (frame.protocolId)
        {
        case CampaignListReq::protocolid:
            return "list " + std::to_string(CampaignListReq::FromStream(reader)->type);
        case CampaignJoinReq::protocolid:
            return "join " + std::to_string(CampaignJoinReq::FromStream(reader)->id);
        case NoobActGetPrizeReq::protocolid:
        {
            const auto r = NoobActGetPrizeReq::FromStream(reader);
            return r->type == 255 ? "marker"
                                  : "prize " + std::to_string(r->type) + " " + std::to_string(r->id);
        }
        default:
            return "";
        }
    }
};

} // namespace ActivityTest
