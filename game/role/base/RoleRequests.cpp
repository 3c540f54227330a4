/*
 * Turns game messages from the framework bus into requests to the server. One constant table pairs
 * message ids with plain functions, and Register and UnRegister both walk it, so a new message
 * needs only a row. An arriving message passes its guard, if the row has one; the handler then
 * reads the parameters by position, fills a request and hands it to Send. Plain field-by-field
 * requests share SendFields, while those with lists, packed text or softer failure have their own
 * function. Guards learn the game state through RoleRequestHooks.
 */
#include "game/role/base/RoleRequests.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/text/Utf16.h"
#include "game/app/FeatureSupport.h"
#include "platform/lua/ScriptNumbers.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;

namespace
{

bool Ask(const std::function<bool()>& hook)
{
    // An unset hook answers false. The fighting and leader guards then let the message pass, while
    // the SelfExists guard refuses it.
    return hook && hook();
}

size_t Count(const BaseMessage& message)
{
    return message.Params().Count();
}

// The parameter at `index`; a missing parameter fails the handler.
const Platform::Runtime::Boxed& At(const BaseMessage& message, size_t index)
{
    // Checked here because handlers index by fixed position without first counting the parameters.
    if (index >= Count(message))
    {
        throw std::out_of_range("parameter " + std::to_string(index) + " is missing");
    }
    return message.Get(static_cast<int32_t>(index));
}

// The parameter's text (object.ToString()).
std::string Text(const BaseMessage& message, size_t index)
{
    return At(message, index).ToString();
}

// The parameter's text as a decimal number of type T; one that does not parse fails the handler.
template <class T> T Number(const BaseMessage& message, size_t index)
{
    return Platform::Runtime::Parse<T>(Text(message, index));
}

template <class T> bool TryNumber(const BaseMessage& message, size_t index, T& value)
{
    // The count is tested first, so a missing parameter gives false here, where Text would throw.
    return index < Count(message) && Platform::Runtime::TryParse(Text(message, index), value);
}

// The parameter converted as a value (a number given as a number), not read from its text.
template <class T> T Value(const BaseMessage& message, size_t index)
{
    return CorvaFramework::ConvertParam<T>(At(message, index));
}

// The parameter as a number, truncated to int and then narrowed to T. A number without a 32-bit
// integer (NaN, an infinity, 2^31 or more in magnitude) fails the read like a parameter that does not
// convert, so nothing is sent.
template <class T> T WholeNumber(const BaseMessage& message, size_t index)
{
    return Platform::Lua::ScriptInteger<T>(Value<double>(message, index));
}

// Empty parts are kept: "a##b" gives "a", "" and "b", and an empty text gives one empty part. The
// views point into the caller's text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
        {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

using FeatureSupport::Send;

CorvaFramework::ProtocolPtr<NetworkProtocol::PARAM_INFO> Param(uint8_t type, std::string value)
{
    auto entry = NetworkProtocol::PARAM_INFO::Create();
    entry->type = type;
    entry->value = std::move(value);
    return entry;
}

void OnNpcTalkSelect(const BaseMessage& message)
{
    auto request = NetworkProtocol::NpcSelect::Create();
    request->npc_guid = Number<uint64_t>(message, 0);
    CDebug::Log("NpcSelect {0}", request->npc_guid);
    Send(request);
}

void OnNpcQuestSelect(const BaseMessage& message)
{
    // All four ids are needed, so a shorter message is dropped without a log entry.
    if (Count(message) <= 3)
    {
        return;
    }
    auto request = NetworkProtocol::NpcQuestSelReq::Create();
    // Evaluation stops at the first parameter that does not parse, and the half-filled request is
    // never sent.
    if (!TryNumber(message, 0, request->npc_guid) || !TryNumber(message, 1, request->task_id) ||
        !TryNumber(message, 2, request->talk_node_id) || !TryNumber(message, 3, request->talk_sel_id))
    {
        return;
    }
    Send(request);
}

void AcceptTask(const BaseMessage& message)
{
    auto request = NetworkProtocol::NpcQuestTalkReq::Create();
    // A bad npc guid is only logged and the request still goes out; a bad task id below throws,
    // and then nothing is sent.
    if (!TryNumber(message, 0, request->npc_guid))
    {
        CDebug::Log("转换错误");
    }
    request->task_id = Number<uint32_t>(message, 1);
    Send(request);
}

void OnNpcTalkReq(const BaseMessage& message)
{
    auto request = NetworkProtocol::NpcTalkReq::Create();
    // As in AcceptTask, a guid that does not parse is logged without stopping the request, whereas
    // a missing function text throws.
    if (!TryNumber(message, 0, request->npc_guid))
    {
        CDebug::Log("转换错误");
    }
    request->func = Text(message, 1);
    // The check field goes out as 32 zeros whatever the message holds.
    request->check.assign(32, 0);
    Send(request);
}

// Parameters are the script name, the function name, the value count and then the values. With a
// count of 2 followed by true and 7, the request carries the texts "1" and "7", both with type 9.
void OnSubmitForm(const BaseMessage& message)
{
    auto request = NetworkProtocol::SubmitForm::Create();
    request->script_name = std::string(CorvaFramework::Utf16::TrimWhiteSpace(Text(message, 0)));
    request->function_name = std::string(CorvaFramework::Utf16::TrimWhiteSpace(Text(message, 1)));
    request->num = Value<uint16_t>(message, 2);
    for (size_t i = 0; i < request->num; ++i)
    {
        // The values start after the three leading parameters. A count larger than the values
        // given throws here, before anything is sent.
        const Platform::Runtime::Boxed& value = At(message, i + 3);
        std::string text = value.ToString();
        // A boolean's text is "True" or "False", so it is turned into 1 or 0; other values keep
        // their own text.
        if (value.PlainIf<bool>() != nullptr)
        {
            text = text == "True" ? "1" : "0";
        }
        request->info.push_back(Param(9, std::move(text)));
    }
    Send(request);
}

// Unlike OnSubmitForm, each value comes as a type and text pair, so value i sits at parameters 3 +
// 2i and 4 + 2i.
void OnSkipTalkMovie(const BaseMessage& message)
{
    if (Count(message) < 4)
    {
        return;
    }
    auto request = NetworkProtocol::SubmitForm::Create();
    request->script_name = Text(message, 0);
    request->function_name = Text(message, 1);
    // The count promises two parameters per value: for 2 values the message needs at least 2 * 2 +
    // 3 = 7 parameters.
    if (!TryNumber(message, 2, request->num) || Count(message) < 2 * size_t{request->num} + 3)
    {
        return;
    }
    bool broken = false;
    for (size_t i = 0; i < request->num; ++i)
    {
        uint8_t type = 0;
        if (!TryNumber(message, 3 + 2 * i, type))
        {
            // The loop carries on after a bad type, but one is enough to stop the request after
            // the loop.
            broken = true;
            request->info.push_back(NetworkProtocol::PARAM_INFO::Create());
            continue;
        }
        request->info.push_back(Param(type, Text(message, 4 + 2 * i)));
    }
    if (broken)
    {
        CDebug::Log("跳出动画参数错误");
        return;
    }
    Send(request);
}

void OnReqCreateRole(const BaseMessage& message)
{
    // The parts are views into this string, so it has to stay alive until the name has been copied
    // into the request.
    const std::string text = Count(message) == 0 ? std::string() : Text(message, 0);
    const std::vector<std::string_view> parts =
        Count(message) == 0 ? std::vector<std::string_view>{} : Split(text, '#');
    // The text has the form name#template#job: "Ann#12#3" gives the name Ann, template 12 and job
    // 3. Parts after the third are ignored.
    if (parts.size() < 3)
    {
        CDebug::LogError("Illegal requests to create role");
        return;
    }
    uint16_t templateId = 0;
    uint8_t job = 0;
    // A number that does not parse or an empty name ends the attempt quietly; only a text with too
    // few parts is logged as an error.
    if (!Platform::Runtime::TryParse(parts[1], templateId) || !Platform::Runtime::TryParse(parts[2], job) ||
        parts[0].empty())
    {
        return;
    }
    CDebug::Log("{0} {1} {2}", parts[0], templateId, static_cast<int32_t>(job));
    auto request = NetworkProtocol::CreateRoleReq::Create();
    request->createrole = NetworkProtocol::ROLE_BRIEF_INFO::Create();
    request->createrole->name = std::string(parts[0]);
    request->createrole->roleid = templateId;
    request->createrole->job = job;
    request->createrole->dye = NetworkProtocol::DYE_INFO::Create();
    Send(request);
}

void OnReqDeleteRole(const BaseMessage& message)
{
    // An empty text is caught here and logged, because parsing it as a number below would throw
    // instead.
    if (Count(message) == 0 || Text(message, 0).empty())
    {
        CDebug::LogError("Illegal requests to delete role");
        return;
    }
    auto request = NetworkProtocol::DeleteRoleReq::Create();
    request->guid = Number<uint64_t>(message, 0);
    Send(request);
}

void OnRecoverRole(const BaseMessage& message)
{
    // Same precondition as for deleting: the guid text has to be present and not empty before it
    // is parsed.
    if (Count(message) == 0 || Text(message, 0).empty())
    {
        CDebug::LogError("Illegal requests to recover role");
        return;
    }
    auto request = NetworkProtocol::RecoverRoleReq::Create();
    request->guid = Number<uint64_t>(message, 0);
    CDebug::Log("我要恢复角色");
    Send(request);
}

void OnSureToAddPoint(const BaseMessage& message)
{
    // A missing or unconvertible parameter ends up in the catch below, so the failure is logged
    // and does not leave the handler. Send comes last, so either all five values go out or none
    // do.
    try
    {
        auto request = NetworkProtocol::RoleAddPoint::Create();
        // Parameters 0 to 4 are read in the order str, int, vit, end, agi; the sender has to keep
        // to it.
        request->str_add = WholeNumber<int32_t>(message, 0);
        request->int_add = WholeNumber<int32_t>(message, 1);
        request->vit_add = WholeNumber<int32_t>(message, 2);
        request->end_add = WholeNumber<int32_t>(message, 3);
        request->agi_add = WholeNumber<int32_t>(message, 4);
        Send(request);
    }
    catch (const std::exception& e)
    {
        CDebug::Test("{0}", e.what());
    }
}

void OnChangeTitle(const BaseMessage& message)
{
    try
    {
        auto request = NetworkProtocol::RoleSetTitleReq::Create();
        // Read as a number and truncated, so 7.9 asks for title 7.
        request->title_id = WholeNumber<uint16_t>(message, 0);
        Send(request);
    }
    catch (const std::exception& e)
    {
        CDebug::Test("{0}", e.what());
    }
}

// Parameters are the skill, the practice type and, for type 3 only, the entry count and the item
// text. Other types send an item count of 0 and never look at the last two.
void OnLearnPracticeSkill(const BaseMessage& message)
{
    auto request = NetworkProtocol::PracticeSkillReq::Create();
    request->skill_id = Number<uint16_t>(message, 0);
    request->practice_type = Number<uint8_t>(message, 1);
    request->item_num = 0;
    if (request->practice_type == 3)
    {
        request->item_num = Number<uint16_t>(message, 2);
        // Kept in a named variable because the entries and their fields are views into it.
        const std::string items = Text(message, 3);
        const std::vector<std::string_view> entries = Split(items, ':');
        // item_num counts entries, not pieces: with 2 and "5,1001:1,1002" the request lists 5 of
        // item 1001 and 1 of item 1002. Entries beyond the count are ignored.
        for (size_t k = 0; k < request->item_num; ++k)
        {
            if (k >= entries.size())
            {
                // Throwing leaves the handler before Send, so a list shorter than its count sends
                // nothing.
                throw std::out_of_range("item entry " + std::to_string(k) + " is missing");
            }
            const std::vector<std::string_view> fields = Split(entries[k], ',');
            // Each entry is the amount, a comma and the item guid; further fields are ignored.
            if (fields.size() < 2)
            {
                throw std::invalid_argument("item entry " + std::to_string(k) + " has no item");
            }
            auto entry = NetworkProtocol::ITEM_GUID_NUM::Create();
            entry->item_count = Platform::Runtime::Parse<uint32_t>(fields[0]);
            entry->item_guid = Platform::Runtime::Parse<uint64_t>(fields[1]);
            CDebug::Test("{0}:{1}", fields[0], k);
            request->item_list.push_back(std::move(entry));
        }
    }
    Send(request);
}

// A request whose fields, in order, take the parameters read as decimal numbers.
template <class Request, auto... Fields> void SendFields(const BaseMessage& message)
{
    // The fold over the comma operator runs left to right, so the first listed field takes
    // parameter 0, the next parameter 1, and so on; reordering the fields in a row changes what is
    // sent. Each number is parsed as its field's own type. With no fields listed, as for
    // LevelUpReq, the request goes out without reading the message.
    auto request = Request::Create();
    size_t index = 0;
    ((request.get()->*Fields =
          Number<std::remove_reference_t<decltype(request.get()->*Fields)>>(message, index++)),
     ...);
    Send(request);
}

// The condition checked before a handler runs; a refused message is dropped without a log entry.
enum class Guard
{
    None,
    Parameters, // a message without parameters is ignored
    // Refuses while the IsFighting hook answers true.
    NotFighting,
    // Refuses while the own role follows a team leader, as the SelfFollowsLeader hook tells.
    NotFollowingLeader,
    // Refuses unless the SelfExists hook is set and answers true.
    SelfExists,
};

// Guard and handler are template arguments, so each pairing is a plain function with its own
// address. That lets it sit in the constant table and be named again when it is unregistered.
template <Guard guard, void (*handler)(const BaseMessage&)> void Guarded(const BaseMessage& message)
{
    // The hooks are looked up for every message, so a hook set after Register still takes effect.
    const RoleRequestHooks& hooks = RoleRequestHooks::Current();
    // Each line tests its own guard first, so only the hook belonging to this row's guard is
    // called.
    const bool refused = (guard == Guard::Parameters && Count(message) == 0) ||
                         (guard == Guard::NotFighting && Ask(hooks.IsFighting)) ||
                         (guard == Guard::NotFollowingLeader && Ask(hooks.SelfFollowsLeader)) ||
                         (guard == Guard::SelfExists && !Ask(hooks.SelfExists));
    if (!refused)
    {
        handler(message);
    }
}

// Lets a message have a row, and so a subscription, without sending anything.
void Nothing(const BaseMessage&) {}

struct Row
{
    NOTIFY id;
    // A plain function pointer, not a std::function, so that the table can be constexpr.
    void (*handler)(const BaseMessage&);
};

using namespace NetworkProtocol;

// Message, guard, and what it reads and sends. LearnTalentSkill has no request. No message asks for
// the guild skill request, so it has no row.
constexpr Row kRows[] = {
    {NOTIFY::NpcTalkSelect, &Guarded<Guard::NotFighting, &OnNpcTalkSelect>},
    {NOTIFY::NpcQuestSelect, &Guarded<Guard::NotFollowingLeader, &OnNpcQuestSelect>},
    {NOTIFY::AcceptTask, &Guarded<Guard::NotFollowingLeader, &AcceptTask>},
    {NOTIFY::NpcTalkReq, &OnNpcTalkReq},
    {NOTIFY::SubmitForm, &OnSubmitForm},
    {NOTIFY::SkipTalkMovie, &OnSkipTalkMovie},
    {NOTIFY::ServerReqMessageBoxBack,
     &Guarded<Guard::Parameters, &SendFields<MsgDlgAck, &MsgDlgAck::dlg_id, &MsgDlgAck::key>>},
    {NOTIFY::CreateRole, &OnReqCreateRole},
    {NOTIFY::KickRole,
     &Guarded<Guard::Parameters, &SendFields<ClientKickRoleReq, &ClientKickRoleReq::roleguid>>},
    {NOTIFY::DeleteRole, &OnReqDeleteRole},
    {NOTIFY::RecoverRole, &OnRecoverRole},
    {NOTIFY::UpLevelReq, &Guarded<Guard::SelfExists, &SendFields<LevelUpReq>>},
    {NOTIFY::SureToAddPoint, &Guarded<Guard::Parameters, &OnSureToAddPoint>},
    {NOTIFY::ChangeTitle, &Guarded<Guard::Parameters, &OnChangeTitle>},
    {NOTIFY::LearnMainSkill,
     &Guarded<Guard::Parameters, &SendFields<LearnMainSkillReq, &LearnMainSkillReq::type,
                                             &LearnMainSkillReq::skill_id, &LearnMainSkillReq::now_lv>>},
    {NOTIFY::LearnTalentSkill, &Guarded<Guard::Parameters, &Nothing>},
    {NOTIFY::EquipTalentSkill,
     &Guarded<Guard::Parameters, &SendFields<EquipTalentSkillReq, &EquipTalentSkillReq::talent_skill_id>>},
    {NOTIFY::LearnPracticeSkill, &Guarded<Guard::Parameters, &OnLearnPracticeSkill>},
    {NOTIFY::FightPVPReq, &Guarded<Guard::Parameters, &SendFields<FightPVPReq, &FightPVPReq::target_guid>>},
    {NOTIFY::WhetherCanAttackReq,
     &Guarded<Guard::Parameters, &SendFields<QuickFightPVPReq, &QuickFightPVPReq::target_guid>>},
    {NOTIFY::DoubleExpOperateReq,
     &Guarded<Guard::Parameters,
              &SendFields<DoubleExpSettingReq, &DoubleExpSettingReq::set_type, &DoubleExpSettingReq::count>>},
    {NOTIFY::PlayerSwitchReq,
     &Guarded<Guard::Parameters, &SendFields<PlayerSwitch, &PlayerSwitch::id, &PlayerSwitch::value>>},
    {NOTIFY::RemoveNormalBuffReq,
     &Guarded<Guard::Parameters, &SendFields<RemoveNormalBuffReq, &RemoveNormalBuffReq::remove_buff_id>>},
    {NOTIFY::RoleDyeColorReq,
     &Guarded<Guard::Parameters, &SendFields<RoleColorReq, &RoleColorReq::pet_guid,
                                             &RoleColorReq::color_plan1, &RoleColorReq::color_plan2>>},
    {NOTIFY::MentorRegisterReq,
     &Guarded<Guard::Parameters, &SendFields<MentorRegisterConfirmRsp, &MentorRegisterConfirmRsp::type,
                                             &MentorRegisterConfirmRsp::accept>>},
    {NOTIFY::RelieveMasterRelationship,
     &Guarded<Guard::Parameters, &SendFields<ReliverRsp, &ReliverRsp::reliver_type, &ReliverRsp::accepted>>},
    {NOTIFY::SureBeApprentice,
     &Guarded<Guard::Parameters, &SendFields<ApprenticeRsp, &ApprenticeRsp::accepted>>},
};

} // namespace

// Returned by reference, so hooks assigned through it are the ones the guards consult.
RoleRequestHooks& RoleRequestHooks::Current()
{
    return CorvaFramework::ClassStatic<RoleRequestHooks>();
}

size_t RoleRequests::Count()
{
    return std::size(kRows);
}

void RoleRequests::Register()
{
    // Without a message module nothing is registered and nothing is retried later, so this has to
    // be called once the module exists.
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        for (const Row& row : kRows)
        {
            bus->Register(row.id, CorvaFramework::OnMessage(row.handler));
        }
    }
}

void RoleRequests::UnRegister()
{
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        for (const Row& row : kRows)
        {
            // Builds a new callback from the same function pointer that Register used, so removal
            // depends on callbacks for one function being treated as equal.
            bus->UnRegister(row.id, CorvaFramework::OnMessage(row.handler));
        }
    }
}

} // namespace CorvaGame
