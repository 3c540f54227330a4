#pragma once
// The friend manager's client records of a contact: its brief and attributes (together its detail) and
// the role information of a profile notice, each built field by field from the wire record, so nothing
// refers to a received message after it goes back to its pool. Scripts may hold them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameDataManager.h"
#include "game/archive/FriendChatRecordArchiver.h"

namespace NetworkProtocol
{
class CONTACT_ATTRIBUTE;
class CONTACT_BRIEF;
class CONTACT_MESSAGE;
class ContactRoleInfoNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class m_ITEM_INFO;

struct ClientContactBriefInfo
{
    uint64_t guid = 0;
    std::string name;
    uint8_t role = 0;
    uint8_t job = 0;
    uint32_t level = 0;
    uint32_t last_logout_time = 0; // 0 while the contact is online
    uint32_t last_login_time = 0;

    ClientContactBriefInfo() = default;
    explicit ClientContactBriefInfo(const NetworkProtocol::CONTACT_BRIEF& brief);
};

struct ClientContactAttributeInfo
{
    uint8_t contact_type = 0;
    uint32_t friendship = 0;
    uint32_t gift_count = 0;
    uint32_t last_contact_time = 0;
    uint32_t today_friendship = 0;

    ClientContactAttributeInfo() = default;
    explicit ClientContactAttributeInfo(const NetworkProtocol::CONTACT_ATTRIBUTE& attribute);
};

struct ClientContactDeatilInfo
{
    std::shared_ptr<ClientContactBriefInfo> brief;
    std::shared_ptr<ClientContactAttributeInfo> attribute;
};

// Owns its item records: the manager hands them back to their pool (ReleaseItems) when it drops the
// record.
struct ClientContactRoleInfo
{
    uint64_t guid = 0;
    std::string name;
    uint8_t is_friend = 0;
    uint8_t is_blacklist = 0;
    uint16_t sn = 0; // as the server stores it; players see it with 1,000,000 added
    uint16_t role_id = 0;
    uint16_t job = 0;
    uint32_t level = 0;
    std::string guild_name;
    std::string title_name;
    uint32_t fight_value = 0;
    std::shared_ptr<Dye_Info> dye = std::make_shared<Dye_Info>();
    uint32_t equip_num = 0;
    std::vector<std::shared_ptr<m_ITEM_INFO>> equip_item;

    ClientContactRoleInfo() = default;
    // equip_num is the smaller of the notice's count and its items.
    explicit ClientContactRoleInfo(const NetworkProtocol::ContactRoleInfoNtf& notice);
    void ReleaseItems();
};

// A message as the wire carries it, its text through the player-text gate; never shown as a client line.
ClientContactMsg MakeContactMsg(const NetworkProtocol::CONTACT_MESSAGE& message);

} // namespace CorvaGame
