/*
 * Turns the crafting manager's traffic into short strings that tests can compare, and builds the
 * items and table rows its checks read. In the server fixture a notice goes through the manager to
 * a client frame, which is decoded to text, while a server answer comes back as bus messages
 * collected in a list. Both directions end on a marker message, so a test can tell that nothing
 * happened without waiting for a timeout. The frame cursor and the list of raised messages carry
 * over between calls, so a test takes what was raised before its next step. The item fixture works
 * without these frames and fills shared table pools, which it clears afterwards.
 */
#pragma once
// The crafting manager two ways: on a client connected to a loopback game server (requests read from
// the server's frames, answers sent by it), and beside a fresh item manager with the own role, for the
// checks that read the bags and the tables. Raised bus messages are kept with their argument types.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/chat/ChatDataManager.h"
#include "game/growth/EnhanceDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace EnhanceTest
{

using namespace NetworkProtocol;
using CorvaGame::EnhanceDataManager;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using Platform::Runtime::Boxed;

using NetManagerSupport::Id;

// "i32 1", "u64 42", or the value's text for other types.
inline std::string Typed(const Boxed& value)
{
    // The tag tells an int32_t 1 from a uint64_t 1, so a handler that raises the right number in
    // the wrong type fails the comparison.
    if (const auto* v = value.PlainIf<int32_t>())
        return "i32 " + std::to_string(*v);
    if (const auto* v = value.PlainIf<uint64_t>())
        return "u64 " + std::to_string(*v);
    return value.ToString();
}

// One raised message: its id and its arguments in Typed form.
inline std::string Describe(const CorvaFramework::BaseMessage& message)
{
    std::string text = std::to_string(message.ID());
    // Stops at the first null argument and after four, so an argument behind a null does not show
    // in the text.
    for (int32_t i = 0; i < 4 && !message.Get(i).IsNull(); ++i)
    {
        text += " " + Typed(message.Get(i));
    }
    return text;
}

// Must build the same format as Describe, since tests compare the two as strings: EquipProduceAck
// with "i32 0" is "10000140 i32 0". Without arguments there is no trailing space.
inline std::string Raised(GM id, const std::string& args = "")
{
    return std::to_string(Id(id)) + (args.empty() ? "" : " " + args);
}

class EnhanceServerFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        // The managers are singletons that outlive a test, so what an earlier test left in them is
        // dropped before the services are registered and the manager starts.
        EnhanceDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::RegisterEnhanceServices();
        Enhance().Initialization();
        // Only these eight answers and the bubble below are recorded. A message with another id
        // leaves no trace in the list, so a test that expects one has to register it first.
        for (GM id : {GM::EquipProduceAck, GM::EquipRepairAck, GM::EquipEnhanceAck, GM::GemEmbedAck,
                      GM::GemDigAck, GM::GemMergeAck, GM::EquipRefineryAck, GM::CookOrMakeDrugAck})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &EnhanceServerFixture::OnRaised));
        }
        Bus().Register(Id(NOTIFY::ShowMessageBubble),
                       CorvaFramework::OnMessage(this, &EnhanceServerFixture::OnRaised));
        Step();
        // Frames sent while the client connected lie before this index, so the first request a
        // test reads is its own. This has to come after the Step above, which may still send some.
        seen = server.Frames().size();
    }
    void TearDown() override
    {
        // The managers go before the base fixture takes down what they were set up on.
        EnhanceDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        RoleServerFixture::TearDown();
    }

    static EnhanceDataManager& Enhance() { return EnhanceDataManager::Instance(); }

    void OnRaised(const CorvaFramework::BaseMessage& message) { raised.push_back(Describe(message)); }

    // Sends the frames, then a marker answer; everything before it was handled when its message came.
    void Receive(const std::vector<std::pair<uint16_t, CorvaTest::Bytes>>& frames)
    {
        for (const auto& [id, body] : frames)
        {
            ASSERT_TRUE(server.SendFrame(3, id, body));
        }
        // A new number for each call, starting at 9001, so the marker of an earlier call cannot be
        // taken for this one.
        const uint64_t marker = ++markers;
        // Type 9 with code 21042 is a successful gem merge, which raises GemMergeAck with 1 and
        // the GUID. That makes the marker's number visible in the raised text.
        ASSERT_TRUE(server.SendFrame(3, ItemOprAck::protocolid, Body(OprAck(marker, 9, 21042))));
        const std::string expected = Raised(GM::GemMergeAck, "i32 1 u64 " + std::to_string(marker));
        // Frames of one connection arrive in order, so once the marker is the last entry, the
        // frames before it have been handled.
        ASSERT_TRUE(PumpNetwork([&] { return !raised.empty() && raised.back() == expected; }));
        // Removes the marker, so that TakeRaised returns just what the caller's frames raised.
        raised.pop_back();
    }
    // Empties the list as it returns it, so each check sees only what came since the previous one.
    std::vector<std::string> TakeRaised()
    {
        std::vector<std::string> taken;
        taken.swap(raised);
        return taken;
    }

    static ItemOprAck::Ptr OprAck(uint64_t guid, uint8_t type, int32_t code)
    {
        auto ack = ItemOprAck::Create();
        ack->item_guid = guid;
        ack->opr_type = type;
        ack->errcode = code;
        return ack;
    }
    template <class Message> static CorvaTest::Bytes Body(const Message& message)
    {
        return NetManagerSupport::Body(*message);
    }

    // The next crafting request the server takes, as text; "nothing" when the marker request sent after
    // the call comes first.
    std::string NextRequest()
    {
        // The marker takes the same way as a real request, through the manager's EquipProduce
        // handler and the same connection, and so arrives behind it. "produce 65535 0" is
        // therefore reserved and cannot be the subject of a test.
        Bus().SendImmediate(Id(NOTIFY::EquipProduce),
                            std::vector<Boxed>{Boxed(uint16_t{65535}), Boxed(uint8_t{0})});
        return FirstBeforeMarker("produce 65535 0", [this] { return NextRequestText(); });
    }
    // Reads one frame from the cursor on and gives its fields as text, or an empty text when no
    // frame came.
    std::string NextRequestText()
    {
        // Frames of other protocols are passed over: the break in the default case leaves only the
        // switch, and the loop fetches the next frame.
        for (;;)
        {
            const std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(3, seen);
            if (!frame)
            {
                return "";
            }
            CorvaFramework::WireReader reader(frame->body);
            switch (frame->protocolId)
            {
            case ItemProductReq::protocolid:
            {
                const auto r = ItemProductReq::FromStream(reader);
                return "produce " + std::to_string(r->item_id) + " " + std::to_string(r->enhance);
            }
            case ItemOprReq::protocolid:
            {
                const auto r = ItemOprReq::FromStream(reader);
                // Several windows share this message, so the operation type is part of the text:
                // digging gem 7 with parameter 2 reads "opr 7 7 2".
                return "opr " + std::to_string(r->item_guid) + " " + std::to_string(r->opr_type) + " " +
                       std::to_string(r->opr_param);
            }
            case GemEmbedReq::protocolid:
            {
                const auto r = GemEmbedReq::FromStream(reader);
                std::string text =
                    "embed " + std::to_string(r->equip_guid) + " " + std::to_string(r->gem_num);
                // The count is printed from gem_num and the pairs from the lists, so a count that
                // disagrees with the lists shows up. The shorter list bounds the loop: one gem 44
                // for index 2 reads "1 44@2".
                for (size_t i = 0; i < r->gem_guid.size() && i < r->drill_index.size(); ++i)
                {
                    text += " " + std::to_string(r->gem_guid[i]) + "@" + std::to_string(r->drill_index[i]);
                }
                return text;
            }
            case EquipInherit::protocolid:
            {
                const auto r = EquipInherit::FromStream(reader);
                return "inherit " + std::to_string(r->src_equip) + " " + std::to_string(r->dst_equip);
            }
            case EquipSkillChangeReq::protocolid:
            {
                const auto r = EquipSkillChangeReq::FromStream(reader);
                return "refine " + std::to_string(r->equip_guid) + " " + std::to_string(r->skill_type) + " " +
                       std::to_string(r->skill_pos) + " " + std::to_string(r->item_guid);
            }
            case ProduceReq::protocolid:
            {
                const auto r = ProduceReq::FromStream(reader);
                return "cook " + std::to_string(r->dst_id) + " " + std::to_string(r->num);
            }
            default:
                break;
            }
        }
    }

    // Index into the server's frames from which NextFrameOf goes on reading.
    size_t seen = 0;
    uint64_t markers = 9000;
    // Oldest first; Receive relies on the newest being at the back.
    std::vector<std::string> raised;
};

// ---- beside the item manager -------------------------------------------------------------------------

// Little-endian equipment block fields at their offsets.
struct EquipState
{
    // The defaults describe an undamaged piece without enhancement, gems or skills, so a test
    // names just the fields it is about.
    uint16_t durable = 100;
    uint16_t maxDurable = 100;
    uint8_t enhance = 0;
    uint8_t drilled = 0;
    std::vector<uint16_t> gems = {};   // up to 5 holes
    std::vector<uint16_t> skill1 = {}; // up to 5
};

inline ItemTest::Bytes EquipBytes(const EquipState& state)
{
    // Starts from zeros at the full block size, so fields that are not set below, and holes beyond
    // the given gems, read as 0.
    ItemTest::Bytes bytes(CorvaGame::Equip::ByteSize, 0);
    ItemTest::Put(bytes, 0, state.durable);
    ItemTest::Put(bytes, 2, state.maxDurable);
    ItemTest::Put(bytes, 12, state.enhance);
    ItemTest::Put(bytes, 52, state.drilled);
    // Five entries of two bytes from offset 54 take up bytes 54 to 63. A sixth would land at 64,
    // outside the holes, so extra entries are dropped; the skills below do the same from 114 to
    // 123.
    for (size_t i = 0; i < state.gems.size() && i < 5; ++i)
    {
        ItemTest::Put(bytes, 54 + 2 * i, state.gems[i]);
    }
    for (size_t i = 0; i < state.skill1.size() && i < 5; ++i)
    {
        ItemTest::Put(bytes, 114 + 2 * i, state.skill1[i]);
    }
    return bytes;
}

class EnhanceItemFixture : public ItemTest::ItemManagerFixture
{
protected:
    using role_attr = CorvaGame::Logic_define::role_attr;
    using role_attr_ext = CorvaGame::Logic_define::role_attr_ext;

    void SetUp() override
    {
        ItemManagerFixture::SetUp();
        EnhanceDataManager::ResetInstanceForTests();
        Items().AddBag(container_type::container_type_bag)->limitIndex = 40; // the counted slots
        // Gives the role enough to start from: level 30, vitality 100 and 1000 gold. A test about
        // a shortage calls SetPurse again with all three values.
        SetPurse(30, 100, 1000);
    }
    void TearDown() override
    {
        EnhanceDataManager::ResetInstanceForTests();
        // The pools are shared by the whole process, so rows left here would be found by later
        // tests. The plus turns each lambda into a plain function pointer; without it the lambdas
        // have different types and the list would not compile.
        for (auto* clear : {+[] { formula_foodDataPool::Instance().Clear(); },
                            +[] { formula_equipDataPool::Instance().Clear(); },
                            +[] { formula_gemDataPool::Instance().Clear(); },
                            +[] { formula_enhanceDataPool::Instance().Clear(); },
                            +[] { item_materialDataPool::Instance().Clear(); },
                            +[] { function_openDataPool::Instance().Clear(); }})
        {
            clear();
        }
        ItemManagerFixture::TearDown();
    }

    static EnhanceDataManager& Enhance() { return EnhanceDataManager::Instance(); }

    void SetPurse(int32_t level, int32_t vitality, int64_t gold)
    {
        self->Attribute()->Set(role_attr::role_level, level);
        self->Attribute()->Set(role_attr::role_vp, vitality);
        self->Attribute()->Set(role_attr_ext::role_bind_gold, gold);
    }

    // An item row of the kind, and for equipment its item_equip row.
    static void AddItemRow(uint16_t id, uint8_t type, uint8_t sex = 0)
    {
        auto row = std::make_shared<item>();
        row->Id = id;
        row->Type = type;
        row->Sex = sex;
        itemDataPool::Instance().Add(id, row);
    }
    // Equipment needs two rows under one id: the general item row with type 1, and this one with
    // the equipment's own type and subtype.
    static std::shared_ptr<item_equip> AddEquip(uint16_t id, uint8_t type, uint8_t subType, uint8_t sex = 0)
    {
        AddItemRow(id, 1, sex);
        auto row = std::make_shared<item_equip>();
        row->Id = id;
        row->Type = type;
        row->SubType = subType;
        item_equipDataPool::Instance().Add(id, row);
        return row;
    }
    // The type given here is the material's own; the item row behind it has type 3 throughout.
    static std::shared_ptr<item_material> AddMaterial(uint16_t id, uint8_t type, uint8_t subType = 0)
    {
        AddItemRow(id, 3);
        auto row = std::make_shared<item_material>();
        row->Id = id;
        row->Type = type;
        row->SubType = subType;
        item_materialDataPool::Instance().Add(id, row);
        return row;
    }
    static std::shared_ptr<item_material> AddGem(uint16_t id, uint8_t level, uint8_t inlayType,
                                                 uint8_t inlaySubType, uint16_t att1 = 0, uint32_t extra1 = 0)
    {
        // A gem is a material of type 9 whose level is kept in SubType, so a gem of level 3 is
        // found as type 9, subtype 3. The fields below are set after the row went into its pool,
        // which holds a shared pointer to it.
        auto row = AddMaterial(id, 9, level);
        row->InlayType = inlayType;
        row->InlaySubType = inlaySubType;
        row->Att1 = att1;
        row->Extra1 = extra1;
        return row;
    }
    static std::shared_ptr<CorvaGame::ItemData> Put(container_type type, uint64_t guid, uint16_t id,
                                                    uint16_t site, uint16_t amount = 1,
                                                    ItemTest::Bytes ext = {})
    {
        auto record = AddItem(type, guid, id, site, std::move(ext));
        // AddItem takes no amount, so it is set on the record afterwards.
        record->Info()->amount = amount;
        return record;
    }
    // Puts the piece into the worn container with its state encoded as the item's extra bytes,
    // which is where the manager's checks read it from.
    static std::shared_ptr<CorvaGame::ItemData> Wear(uint64_t guid, uint16_t id, uint16_t site,
                                                     const EquipState& state)
    {
        return AddItem(container_type::container_type_equip, guid, id, site, EquipBytes(state));
    }
};

} // namespace EnhanceTest
