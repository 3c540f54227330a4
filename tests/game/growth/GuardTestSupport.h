/*
 * Drives the guard manager from both sides: Notify() plays the windows and Receive() plays the
 * server, while Sent() and TakeRaised() report what the manager did. Sent() and Receive() each end
 * with a marker message, so a test knows that everything before it was handled without waiting for
 * a fixed time. The seen counter and the raised list hold what has not been reported yet, and each
 * report uses it up. Managers and table pools are shared by the whole process, so SetUp and
 * TearDown reset them around each test.
 */
#pragma once
// A fresh guard manager on a client connected to a loopback game server, with the own role on an open
// map, the GUI module for the guard windows, guard and item rows, bag items, and the bus messages it
// raises recorded as (id, text arguments).

#include <cstdint>
#include <string>
#include <vector>

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/growth/GuardDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleData.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/skills.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace GuardTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::GuardDataManager;
using CorvaGame::NOTIFY;
using Platform::Runtime::Boxed;
using container_type = CorvaGame::Logic_define::container_type;

// Equals 2^32 + 5, so an id cut to 32 bits anywhere on the way would show up as 5.
constexpr uint64_t SelfId = 4294967301;

// A GUID of the guard kind (object type 4 in the top four bits).
constexpr uint64_t GuardGuid(uint64_t n)
{
    // GuardGuid(1) is 4611686018427387905. The 4 must be widened before the shift, as an int
    // cannot be shifted by 60, and n has to stay below 2^60 or it would change the kind bits.
    return (uint64_t{4} << 60) | n;
}

using NetManagerSupport::Id;
using NetManagerSupport::Raised;
inline Raised BubbleOf(const std::string& text)
{
    return {Id(NOTIFY::ShowMessageBubble), {text}};
}

// Tests fill this with designated initializers, which C++ accepts only in declaration order, so
// moving a member breaks the callers that name both.
struct GuardRowSpec
{
    uint16_t id = 0;
    uint8_t type = 0;
    uint64_t pic = 0;
    uint32_t level = 1;
    uint16_t itemNumber = 5;
    uint16_t upItem1 = 0;
    uint16_t upItemNumber1 = 0;
    uint32_t upExp1 = 0;
};

inline void AddGuardRow(const GuardRowSpec& spec)
{
    // Only the columns that the tests set are filled. The Name made here is what training bubbles
    // show, such as G1 for id 1.
    auto row = std::make_shared<guard>();
    row->Id = spec.id;
    row->Name = "G" + std::to_string(spec.id);
    row->KeyName = "guard" + std::to_string(spec.id);
    row->Type = spec.type;
    row->Pic = spec.pic;
    row->Level = spec.level;
    row->ItemNumber = spec.itemNumber;
    row->UpItem1 = spec.upItem1;
    row->UpItemNumber1 = spec.upItemNumber1;
    row->UpExp1 = spec.upExp1;
    // The key is id and level together, so a second row of the same id at another level stands
    // beside the first instead of replacing it.
    guardDataPool::Instance().Add(spec.id, spec.level, row);
}

struct GuardSpec
{
    uint16_t templateId = 0;
    uint64_t guid = 0;
    uint8_t active = 0;
    uint8_t quality = 0;
    // Signed, so that a test can send negative experience.
    int64_t qualityExp = 0;
    int16_t handedIn = 0;
};

inline GuardInfoNtf::Ptr GuardNotice(const GuardSpec& spec)
{
    auto notice = GuardInfoNtf::Create();
    notice->info = GUARD_INFO::Create();
    notice->info->guid = spec.guid;
    // The guard belongs to the client's own role, whatever the spec says.
    notice->info->role = SelfId;
    notice->info->template_id = spec.templateId;
    notice->info->is_actived = spec.active;
    notice->info->quality = spec.quality;
    notice->info->quality_exp = spec.qualityExp;
    notice->info->active_item_cnt = spec.handedIn;
    notice->info->custom = CUSTOM_INFO::Create();
    // Has to equal the number of bytes in buf on the next line.
    notice->info->custom->num = 2;
    notice->info->custom->buf = {7, 9};
    return notice;
}

// A seat of 0 stands for an empty one, so the position of a GUID in seats is kept.
struct LineupSpec
{
    uint8_t index = 0;
    std::string name;
    std::vector<uint64_t> seats;
};

inline LineupInfoNtf::Ptr LineupNotice(uint8_t current, const std::vector<LineupSpec>& lineups)
{
    auto notice = LineupInfoNtf::Create();
    notice->cur_lineup_index = current;
    // The count is 8 bits wide, so one notice can describe at most 255 lineups.
    notice->num = static_cast<uint8_t>(lineups.size());
    for (const LineupSpec& spec : lineups)
    {
        auto lineup = LINEUP_INFO::Create();
        lineup->index = spec.index;
        lineup->lineup_name = spec.name;
        lineup->seat_id = 3;
        lineup->guid_array = spec.seats;
        notice->lineup_info.push_back(std::move(lineup));
    }
    return notice;
}

class GuardFixture : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override { CorvaFramework::InstallGUIServices(); }
    void SetUp() override
    {
        // Comes first because the bus and the server used below belong to the base fixture.
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        GuardDataManager::ResetInstanceForTests();
        CorvaGame::RoleCustomHooks::Current() = {};
        // Only these ids are recorded. A test that expects another message has to add its id here,
        // or TakeRaised() will never show it.
        for (int32_t id : {Id(GM::GuardAttrUpdate), Id(GM::GuardInfoUpdate), Id(GM::GuardSeatInfoUpdate),
                           Id(GM::RecvGuardOpeAck), Id(GM::ShowWnd), Id(NOTIFY::ShowMessageBubble)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &GuardFixture::OnRaised));
        }
        CorvaGame::RegisterGuardServices();
        Guards().Initialization();
        self = OpenMapWithSelf(SelfId);
        // A fatal failure in SetUp makes the test framework skip the test body, so tests may use
        // self without checking it.
        ASSERT_NE(self, nullptr);
        // AddItem() hands out sites from 0 to 49, which is why each container gets a limit of 50.
        CorvaGame::ItemDataManager::Instance().AddBag(container_type::container_type_bag)->limitIndex = 50;
        CorvaGame::ItemDataManager::Instance().AddBag(container_type::container_type_warehouse)->limitIndex =
            50;
        CorvaGame::ItemDataManager::Instance().AddBag(container_type::container_type_token)->limitIndex = 50;
        // Delivers what the set-up itself raised. The two lines after it then count the frames
        // sent so far as seen and empty the record, so a test starts from nothing.
        Step();
        seen = server.Frames().size();
        raised.clear();
    }
    void TearDown() override
    {
        GuardDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::RoleCustomHooks::Current() = {};
        // Rows left in the pools would still be there for the next test, which could then find
        // guards or items it never added.
        guardDataPool::Instance().Clear();
        itemDataPool::Instance().Clear();
        item_materialDataPool::Instance().Clear();
        item_consumableDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

    static GuardDataManager& Guards() { return GuardDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }

    static void OpenWnd(const std::string& name)
    {
        // Opening a window that already exists leaves it as it is.
        if (!CorvaFramework::GUIScript::HasWnd(name))
        {
            CorvaFramework::GUIPanel::CreateWnd(name, name, 0, 0, CorvaFramework::eCanvasGroup::Normal, true,
                                                0, 0);
        }
    }
    static void CloseWnd(const std::string& name) { CorvaFramework::Modules::GUI()->DestroyWnd(name); }
    // An item of template `id` and `amount` in container `type`.
    static void AddItem(container_type type, uint64_t guid, uint16_t id, uint16_t amount)
    {
        // Shared by all containers and tests of the process. Sites run 1, 2 and so on to 49, then
        // 0, so any 50 items in a row get different sites, while the 51st repeats the site of the
        // first.
        static uint16_t site = 0;
        auto info = ItemTest::Info(guid, id, ++site % 50);
        info->amount = amount;
        info->container = static_cast<uint16_t>(type);
        CorvaGame::ItemDataManager::Instance().AddItemInfoInBag(
            info->site, CorvaGame::ItemData::Create(type, info), type);
    }
    // A window's request, handled now.
    static void Notify(NOTIFY id, const std::vector<Boxed>& parameters)
    {
        // The handler has run by the time this returns, so no Step() is needed before checking its
        // effect.
        Bus().SendImmediate(static_cast<int32_t>(id), parameters);
    }

    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        Raised entry{message.ID(), {}};
        // Keeps at most three arguments and leaves out null ones, so later arguments move up: null
        // followed by "a" is recorded as just {"a"}.
        for (int32_t i = 0; i < 3; ++i)
        {
            if (!message.Get(i).IsNull())
            {
                entry.args.push_back(message.Get(i).ToString());
            }
        }
        raised.push_back(entry);
    }
    // The messages raised so far (delivered by one more frame), then forgotten.
    std::vector<Raised> TakeRaised()
    {
        Step();
        std::vector<Raised> taken;
        // The swap leaves the record empty, so each message is reported once.
        taken.swap(raised);
        return taken;
    }
    std::vector<std::string> Bubbles()
    {
        std::vector<std::string> texts;
        for (const Raised& entry : TakeRaised())
        {
            if (entry.id == Id(NOTIFY::ShowMessageBubble))
            {
                // Throws if a bubble came without a text, so such a message fails the test instead
                // of being skipped.
                texts.push_back(entry.args.at(0));
            }
        }
        return texts;
    }

    // Sends the frames from the server, then a guard attribute notice it waits for: everything before it
    // was handled.
    void Receive(uint16_t protocolId, const CorvaTest::Bytes& body)
    {
        ASSERT_TRUE(server.SendFrame(3, protocolId, body));
        // A new GUID each time, starting with GuardGuid(1000001). A used one would already have
        // its record, and the wait below would end before the new frames were read. A failed
        // assertion here leaves only this function, so the calling test goes on.
        const uint64_t marker = GuardGuid(1000000 + ++markers);
        auto attr = RoleAttrNtf::Create();
        attr->role_guid = marker;
        ASSERT_TRUE(server.SendFrame(3, RoleAttrNtf::protocolid, NetManagerSupport::Body(*attr)));
        ASSERT_TRUE(PumpNetwork(
            [&] { return Guards().GetGuardAttribute_ByGuid(std::to_string(marker)) != nullptr; }));
    }

    // The guard requests the server took since the last call, as texts; empty when none.
    std::vector<std::string> Sent()
    {
        // This request is the marker: requests arrive in the order they were sent, so once the
        // server has it, it has all earlier ones. No test may send this pair of GUID and type
        // itself, or the report would end there.
        Notify(NOTIFY::GuardOpeReq, {Boxed(std::string("18446744073709551615")), Boxed(255)});
        return RequestsBeforeMarker("ope 18446744073709551615 255", seen, &RequestText);
    }

    // An empty array gives "[]", and the closing bracket keeps an array of one from looking like
    // the start of a longer one.
    static std::string Join(const auto& values)
    {
        std::string text;
        for (const auto value : values)
        {
            text += (text.empty() ? "" : ",") + std::to_string(value);
        }
        return "[" + text + "]";
    }
    // Decodes the body as the server would, so the texts show what was really on the wire. Counts
    // are printed beside their arrays, which exposes a num that does not match its entries.
    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        switch (frame.protocolId)
        {
        case GuardOpeReq::protocolid:
        {
            const auto r = GuardOpeReq::FromStream(reader);
            return "ope " + std::to_string(r->guard_guid) + " " + std::to_string(r->operation_type);
        }
        case LineupSetReq::protocolid:
        {
            const auto r = LineupSetReq::FromStream(reader);
            return "lineup " + std::to_string(r->operation_type) + " " + std::to_string(r->lineup_index) +
                   " " + r->lineup_name + " " + std::to_string(r->seat_id) + " " + std::to_string(r->guid) +
                   " " + std::to_string(r->guid2);
        }
        case GuardTrainReq::protocolid:
        {
            const auto r = GuardTrainReq::FromStream(reader);
            return "train " + std::to_string(r->guard_guid) + " " + std::to_string(r->type) + " " +
                   std::to_string(r->num) + " " + Join(r->item_guid_array) + " " + Join(r->item_num_array);
        }
        // A hand-in submission travels as this message, despite its different name.
        case ExchangeAdventureReq::protocolid:
        {
            const auto r = ExchangeAdventureReq::FromStream(reader);
            return "submit " + std::to_string(r->num) + " " + Join(r->item_guid) + " " + Join(r->item_count);
        }
        // Any other frame gives no text, so a new kind of request needs a case of its own before
        // Sent() can show it.
        default:
            return "";
        }
    }

    CorvaGame::Role* self = nullptr;
    // Number of server frames already accounted for; Sent() reads on from here.
    size_t seen = 0;
    uint64_t markers = 0;
    std::vector<Raised> raised;
};

} // namespace GuardTest
