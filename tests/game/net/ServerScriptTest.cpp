// The loopback game server's script reader: what it refuses, with the line, the shipped login
// script reading as written, and its answers decoding with the client's own message readers.

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/crypto/TableCipher.h"
#include "framework/net/WireReader.h"
#include "protocol/dispatch/FightScript.h"
#include "protocol/messages/FightDataMessages.h"
#include "protocol/messages/chat.h"
#include "protocol/messages/fight_session.h"
#include "protocol/messages/gs_item_ops.h"
#include "protocol/messages/gs_items.h"
#include "protocol/messages/gs_mail_contacts.h"
#include "protocol/messages/gs_pets.h"
#include "protocol/messages/gs_quests.h"
#include "protocol/messages/gs_scene.h"
#include "protocol/messages/gs_session.h"
#include "protocol/messages/gs_shop.h"
#include "protocol/messages/gs_skills.h"
#include "protocol/messages/login.h"
#include "protocol/messages/team.h"
#include "tests/fixtures/gameserver/ServerScript.h"

#include <gtest/gtest.h>

namespace
{

using CorvaTest::ServerScript;

TEST(ServerScriptTest, AMalformedScriptIsRefusedNamingItsLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"  send 1:12", "line 1: an action outside a block"},
        {"on connect\n  sned 1:12", "line 2: unknown action"},
        {"on 1:x\n", "line 1: bad number \"x\""},
        {"on 70000:1\n", "line 1: bad number"},
        {"on connect\n  send 1-12 u8:1", "line 2: expected MODULE:PROTOCOL"},
        {"command a\n  run b", "line 2: no command \"b\""},
        {"on connect\n  send 1:1 str:\"open", "line 2: unclosed quote"},
        {"listen 1", "line 1: unknown statement"},
        {"# a comment\n\non connect\n  drop extra", "line 4: unknown action"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        try
        {
            ServerScript::Parse(c.text);
            ADD_FAILURE() << "accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST(ServerScriptTest, TheLoginScriptReadsWithItsValuesAndCommands)
{
    const auto script =
        ServerScript::Load(std::string(CORVA_SOURCE_DIR) + "/tests/fixtures/gameserver/login.script");
    EXPECT_EQ(script->Get("relogin_code"), "0");
    EXPECT_EQ(script->Get("randkey"), "hex:4B45592D31323334");
    EXPECT_TRUE(script->HasCommand("kick"));
    EXPECT_TRUE(script->HasCommand("drop"));
    EXPECT_FALSE(script->Run("kick")) << "no server attached";
    script->Set("relogin_code", "5");
    EXPECT_EQ(script->Get("relogin_code"), "5");
}

std::shared_ptr<ServerScript> RoadScript()
{
    return ServerScript::Load(std::string(CORVA_SOURCE_DIR) + "/tests/fixtures/gameserver/road.script");
}

// One frame of an answer, read whole by the client's reader for that message.
template <class Message>
typename Message::Ptr ReadFrame(const CorvaTest::WireFrame& frame, std::uint16_t moduleId,
                                std::uint16_t protocolId)
{
    if (frame.moduleId != moduleId || frame.protocolId != protocolId)
    {
        ADD_FAILURE() << "not " << moduleId << ":" << protocolId;
        return nullptr;
    }
    CorvaFramework::WireReader reader(frame.body);
    typename Message::Ptr message = Message::FromStream(reader);
    EXPECT_EQ(reader.Remaining(), 0u) << "bytes left after " << moduleId << ":" << protocolId;
    return message;
}

// The single answer to a request.
template <class Message>
typename Message::Ptr AnswerOf(const ServerScript& script, std::uint16_t moduleId, std::uint16_t protocolId,
                               std::uint16_t answerProtocol, const CorvaTest::Bytes& request = {})
{
    const std::vector<CorvaTest::WireFrame> frames = script.Answer(moduleId, protocolId, request);
    if (frames.size() != 1)
    {
        ADD_FAILURE() << "no single answer " << moduleId << ":" << answerProtocol;
        return nullptr;
    }
    return ReadFrame<Message>(frames[0], moduleId, answerProtocol);
}

TEST(ServerScriptTest, TheRoadsAnswersReadAsTheClientsMessages)
{
    const auto script = RoadScript();
    constexpr std::uint64_t kGuid = 4294967297;

    const auto list = AnswerOf<NetworkProtocol::GetRoleListAck>(*script, 1, 9, 10);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->errcode, 0);
    EXPECT_EQ(list->rolenum, 1);
    EXPECT_EQ(list->last_role, kGuid);
    ASSERT_EQ(list->rolelist.size(), 1u);
    EXPECT_EQ(list->rolelist[0]->guid, kGuid);
    EXPECT_EQ(list->rolelist[0]->name, "Sample");
    EXPECT_EQ(list->rolelist[0]->status, 0) << "a listed role";

    const auto created = AnswerOf<NetworkProtocol::CreateRoleAck>(*script, 1, 3, 4);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->errcode, 0);
    ASSERT_TRUE(created->newrole);
    EXPECT_EQ(created->newrole->name, "Sample");

    // The enter answer echoes the requested role: entertype 0, roleguid, fangchenmi, clienttype.
    const CorvaTest::Bytes enter{0, 0x01, 0, 0, 0, 0x01, 0, 0, 0, 0, 2};
    // Then the map, the own player, the guide on its npc_gen tile, a second player, the starting items, the
    // school skill, the pet slots, the one carried pet, the guide's quest, the shop of the two items and
    // the friend list.
    const std::vector<CorvaTest::WireFrame> entry = script->Answer(3, 0, enter);
    ASSERT_EQ(entry.size(), 12u);
    const auto entered = ReadFrame<NetworkProtocol::EnterGSAck>(entry[0], 3, 1);
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->roleguid, kGuid);
    EXPECT_EQ(entered->errcode, 0);
    const auto map = ReadFrame<NetworkProtocol::EnterMapNtf>(entry[1], 3, 6);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->logic, "map_harbour");
    struct Player
    {
        std::uint64_t guid;
        const char* name;
    };
    for (const auto& [frame, player] : {std::pair{&entry[2], Player{kGuid, "Sample"}},
                                        std::pair{&entry[4], Player{4294967298, "Wanderer"}}})
    {
        const auto appear = ReadFrame<NetworkProtocol::PlayerAppearNtf>(*frame, 3, 7);
        ASSERT_TRUE(appear);
        EXPECT_EQ(appear->player_guid, player.guid);
        EXPECT_EQ(appear->name, player.name);
        EXPECT_EQ(appear->role_id, 1);
        EXPECT_EQ(appear->buff_num, 0);
    }
    // The born row's items: the sword worn on the weapon site, five loaves of bread in the bag, each with
    // the whole extension block its kind reads.
    const auto items = ReadFrame<NetworkProtocol::ItemAddListNtf>(entry[5], 3, 368);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->update, 2);
    ASSERT_EQ(items->num, 2);
    ASSERT_EQ(items->info.size(), 2u);
    EXPECT_EQ(items->info[0]->id, 1001);
    EXPECT_EQ(items->info[0]->container, 1);
    EXPECT_EQ(items->info[0]->role, kGuid);
    EXPECT_EQ(items->info[0]->ext_data.size(), 134u);
    EXPECT_EQ(items->info[1]->id, 2001);
    EXPECT_EQ(items->info[1]->container, 3);
    EXPECT_EQ(items->info[1]->amount, 5);
    EXPECT_EQ(items->info[1]->ext_data.size(), 8u);
    // The sample job's school main skill at level 1.
    const auto skills = ReadFrame<NetworkProtocol::MainSkillUpdateNtf>(entry[6], 3, 27);
    ASSERT_TRUE(skills);
    ASSERT_EQ(skills->num, 1);
    ASSERT_EQ(skills->info.size(), 1u);
    EXPECT_EQ(skills->info[0]->skill_id, 1011);
    EXPECT_EQ(skills->info[0]->skill_lv, 1u);
    // Three open pet slots, one opening at level 30, one locked; the fox cub (pet row 1) carried.
    const auto slots = ReadFrame<NetworkProtocol::PetSlotNtf>(entry[7], 3, 209);
    ASSERT_TRUE(slots);
    EXPECT_EQ(slots->normal_num, 3);
    EXPECT_EQ(slots->level_array, (std::vector<uint16_t>{30}));
    EXPECT_EQ(slots->lock_num, 1);
    const auto pet = ReadFrame<NetworkProtocol::PetInfoNtf>(entry[8], 3, 211);
    ASSERT_TRUE(pet);
    ASSERT_TRUE(pet->info);
    EXPECT_EQ(pet->info->guid, 1152921504606846977ull);
    EXPECT_EQ(pet->info->name, "Fox cub");
    EXPECT_EQ(pet->info->role, kGuid);
    EXPECT_EQ(pet->info->container_type, 0);
    // A tracked quest that the guide (NPC row 1, the low 16 bits of its GUID) gives.
    const auto quest = ReadFrame<NetworkProtocol::QuestAddNtf>(entry[9], 3, 129);
    ASSERT_TRUE(quest);
    ASSERT_TRUE(quest->quest);
    EXPECT_EQ(quest->quest->task_id, 1001u);
    EXPECT_EQ(quest->quest->task_type, 0u);
    EXPECT_EQ(quest->quest->task_state, 1);
    EXPECT_EQ(quest->quest->task_can_track, 1);
    EXPECT_EQ(quest->quest->accept_npc, 3458764513820540929ull);
    EXPECT_EQ(quest->quest->accept_npc & 0xFFFF, 1u);
    EXPECT_EQ(quest->quest->accept_npc_info, "Talk to $givenpc$");
    EXPECT_EQ(quest->quest->task_desc, "The guide has a word for you.");
    EXPECT_EQ(quest->quest->total_cycle_num, 0u);
    // Shop 1, an ordinary shop, sells the wooden sword and bread and has nothing to buy back.
    const auto shop = ReadFrame<NetworkProtocol::TradeNpcShopNtf>(entry[10], 3, 45);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->shop_id, 1);
    EXPECT_EQ(shop->shop_type, 0);
    ASSERT_EQ(shop->item_count, 2);
    ASSERT_EQ(shop->item_list.size(), 2u);
    EXPECT_EQ(shop->item_list[0]->id, 1001);
    EXPECT_EQ(shop->item_list[0]->price, 50u);
    EXPECT_EQ(shop->item_list[1]->id, 2001);
    EXPECT_EQ(shop->item_list[1]->num, 99);
    EXPECT_EQ(shop->buy_back_item_count, 0);
    EXPECT_TRUE(shop->buy_back_item_list.empty());
    // Two friends whose ids no other role of the road has.
    const auto friends = ReadFrame<NetworkProtocol::ContactGuidListNtf>(entry[11], 3, 292);
    ASSERT_TRUE(friends);
    EXPECT_EQ(friends->contact_type, 2);
    EXPECT_EQ(friends->guid_num, 2);
    EXPECT_EQ(friends->guid_list, (std::vector<uint64_t>{4294967299ull, 4294967300ull}));

    const auto guide = ReadFrame<NetworkProtocol::NPCAppearNtf>(entry[3], 3, 9);
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->npc_guid, 3458764513820540929ull);
    EXPECT_EQ(guide->template_id, 1);
    EXPECT_EQ(guide->dst_x, 20);
    EXPECT_EQ(guide->dst_y, 14);

    const auto agent = AnswerOf<NetworkProtocol::AgentKeyAck>(*script, 3, 382, 383);
    ASSERT_TRUE(agent);
    ASSERT_EQ(agent->size, agent->key.size());
    const auto plain = CorvaFramework::TableCipher::Decrypt(agent->key);
    ASSERT_TRUE(plain.has_value()) << "enciphered with the default key";
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "agent-key-sample");

    // A jump request (x 11, row 22) leads to the field, the own role on its arrival tile.
    const std::vector<CorvaTest::WireFrame> jump = script->Answer(3, 267, {11, 0, 22, 0});
    ASSERT_EQ(jump.size(), 2u);
    const auto field = ReadFrame<NetworkProtocol::EnterMapNtf>(jump[0], 3, 6);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->logic, "map_field");
    const auto arrived = ReadFrame<NetworkProtocol::PlayerAppearNtf>(jump[1], 3, 7);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->player_guid, kGuid);
    EXPECT_EQ(arrived->dst_x, 12);
    EXPECT_EQ(arrived->dst_y, 10);
    EXPECT_TRUE(script->HasCommand("field"));
    EXPECT_TRUE(script->HasCommand("harbour"));

    // Choosing the guide walks the own role beside it; the harbour's beacon (particle row 5) then plays
    // once on the harbour (map 1), two tiles from the role's start.
    const std::vector<CorvaTest::WireFrame> talk = script->Answer(3, 95, {});
    ASSERT_EQ(talk.size(), 2u);
    const auto walk = ReadFrame<NetworkProtocol::MoveNtf>(talk[0], 3, 12);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->guid, kGuid);
    EXPECT_EQ(walk->dst_x, 21);
    EXPECT_EQ(walk->dst_y, 14);
    const auto effect = ReadFrame<NetworkProtocol::NotifyMapEffect>(talk[1], 3, 114);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->effect_id, 5u);
    EXPECT_EQ(effect->map_id, 1);
    EXPECT_EQ(effect->x, 18);
    EXPECT_EQ(effect->y, 17);
    EXPECT_EQ(effect->num, 1);

    // A move step (x 21, row 15, index 7, tick 99) is confirmed with its tile and index.
    const std::vector<CorvaTest::WireFrame> step =
        script->Answer(3, 11, {21, 0, 15, 0, 7, 0, 0, 0, 99, 0, 0, 0});
    ASSERT_EQ(step.size(), 1u);
    const auto confirmed = ReadFrame<NetworkProtocol::MoveAck>(step[0], 3, 13);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->ret, 0);
    EXPECT_EQ(confirmed->dst_x, 21);
    EXPECT_EQ(confirmed->dst_y, 15);
    EXPECT_EQ(confirmed->idx, 7u);

    // A chat line (channel 10, "hi") comes back as the own role's line on that channel.
    const auto said = AnswerOf<NetworkProtocol::RelationChatAck>(*script, 2, 2, 3, {10, 2, 0, 'h', 'i'});
    ASSERT_TRUE(said);
    EXPECT_EQ(said->type, 10);
    ASSERT_TRUE(said->chat_message);
    EXPECT_EQ(said->chat_message->role_name, "Sample");
    EXPECT_EQ(said->chat_message->role, 1);
    EXPECT_EQ(said->chat_message->message, "hi");

    // Creating a team (operation 0, content "Sample") gives a team of one, the own role leading it.
    const std::vector<CorvaTest::WireFrame> team =
        script->Answer(3, 255, {0, 6, 0, 'S', 'a', 'm', 'p', 'l', 'e', 0, 0, 0, 0});
    ASSERT_EQ(team.size(), 1u);
    const auto formed = ReadFrame<NetworkProtocol::TeamNtf>(team[0], 2, 7);
    ASSERT_TRUE(formed);
    ASSERT_TRUE(formed->info);
    EXPECT_EQ(formed->info->guid, 8589934593u);
    EXPECT_EQ(formed->info->leader_guid, 4294967297u);
    EXPECT_EQ(formed->info->leader_name, "Sample");
    ASSERT_EQ(formed->info->member_num, 1);
    ASSERT_EQ(formed->info->members.size(), 1u);
    EXPECT_EQ(formed->info->members[0]->guid, 4294967297u);
    EXPECT_EQ(formed->info->members[0]->job, 1);
    EXPECT_EQ(formed->info->members[0]->is_online, 1);
    EXPECT_EQ(formed->info->leader_guards.size(), 4u);
}

TEST(ServerScriptTest, TheRoadsFightReadsAsTheClientsMessagesAndItsScriptDecodes)
{
    const auto script = RoadScript();
    const std::vector<CorvaTest::WireFrame> begin = script->Answer(3, 271, {});
    ASSERT_EQ(begin.size(), 3u);
    const auto started = ReadFrame<NetworkProtocol::FightBeginNtf>(begin[0], 3, 241);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->fighter_id, 1);
    EXPECT_EQ(started->fighter_pos, 1);
    EXPECT_EQ(started->bout, 1);
    const auto fighters = ReadFrame<NetworkProtocol::FightFighterNtf>(begin[1], 3, 242);
    ASSERT_TRUE(fighters);
    ASSERT_EQ(fighters->fighters.size(), 2u);
    EXPECT_EQ(fighters->fighters[0]->guid, 4294967297ull);
    EXPECT_EQ(fighters->fighters[0]->fighter_id, 1);
    EXPECT_EQ(fighters->fighters[1]->guid, 4294967298ull);
    EXPECT_EQ(fighters->fighters[1]->fighter_id, 101);
    EXPECT_EQ(fighters->fighters[1]->pos, 101);
    EXPECT_EQ(fighters->fighters[1]->name, "Wanderer");
    const auto bout = ReadFrame<NetworkProtocol::FightBoutNtf>(begin[2], 3, 243);
    ASSERT_TRUE(bout);
    EXPECT_EQ(bout->count_down, 30);

    const std::vector<CorvaTest::WireFrame> chosen = script->Answer(3, 244, {});
    ASSERT_EQ(chosen.size(), 2u);
    const auto state = ReadFrame<NetworkProtocol::FightCmdStateNtf>(chosen[0], 3, 254);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->fighter_id, 1);
    const auto data = ReadFrame<NetworkProtocol::FightDataNtf>(chosen[1], 3, 246);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->buf.size(), static_cast<size_t>(data->size));
    const auto commands = FightScript::Decode(data->buf);
    std::vector<uint16_t> ids;
    for (const auto& command : commands)
    {
        ids.push_back(command.Id());
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{0, 2, 3, 4, 22, 1}))
        << "start, attack, HP, death, last target, end";
    const auto* attack = commands[1].As<NetworkProtocol::CMD_ACT_DO>();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->fighterId, 1);
    EXPECT_EQ(attack->targetIds, std::vector<uint16_t>{101});
    EXPECT_EQ(commands[2].As<NetworkProtocol::CMD_HP_CHANGE>()->num, 100);

    const auto end = AnswerOf<NetworkProtocol::FightEndNtf>(*script, 3, 247, 248);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->result, 1);
}

TEST(ServerScriptTest, AnswerIsEmptyForARequestWithoutABlock)
{
    EXPECT_TRUE(RoadScript()->Answer(1, 99, {}).empty());
}

} // namespace
