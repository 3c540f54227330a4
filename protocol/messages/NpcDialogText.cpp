/*
 * Renders the talk and quest messages as the delimited texts that the dialogue windows take.
 * Decoding is left to ServerText, and the lists are put together by Join. No state is kept between
 * calls, and MovieText takes the node's text as a parameter instead of reading it from the
 * message.
 */
#include "protocol/messages/NpcDialogText.h"

#include "protocol/messages/ServerText.h"
#include "protocol/messages/gs_quests.h"

namespace NetworkProtocol
{

namespace
{

// Puts the separator between parts only, so no parts give an empty text. Works on anything with
// size() and an index, here a vector and a span.
template <class Parts> std::string Join(const Parts& parts, std::string_view separator)
{
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
        {
            joined.append(separator);
        }
        joined.append(parts[i]);
    }
    return joined;
}

} // namespace

// The empty case is settled before ServerText::Decode, which would refuse zero bytes marked as
// compressed. An empty optional therefore means only that inflating failed.
std::optional<std::string> NpcDialogText::TalkText(const NpcTalkAck& ack)
{
    // An empty text is an empty dialogue, compressed or not.
    return ack.func_text.empty() ? std::string() : ServerText::Decode(ack.func_text, ack.comp, "NpcTalkAck");
}

std::pair<std::string, std::string> NpcDialogText::SplitFunctions(std::string_view text)
{
    const size_t hash = text.find('#');
    if (hash == std::string_view::npos)
    {
        return {std::string(text), std::string()};
    }
    // The "#" stays with the second part: "Hi#1#2" gives "Hi" and "#1#2".
    return {std::string(text.substr(0, hash)), std::string(text.substr(hash))};
}

std::string NpcDialogText::Entries(const QUEST_STATES_INFO& states)
{
    std::vector<std::string> entries;
    for (const auto& item : states.item)
    {
        // Null items are skipped, and the count written below is that of the collected entries, so
        // it matches what follows it.
        if (item)
        {
            entries.push_back(item->title + "|" + std::to_string(item->template_id) + "|" +
                              std::to_string(item->state));
        }
    }
    // Two entries read "2,A|7|1:B|8|0".
    return entries.empty() ? std::string() : std::to_string(entries.size()) + "," + Join(entries, ":");
}

std::string NpcDialogText::QuestTalkText(const NpcQuestTalkAck& ack)
{
    return ack.talk_text.empty() ? std::string(NoText) : ServerText::DecodePlain(ack.talk_text);
}

std::string NpcDialogText::MovieText(const NpcQuestTalkAck& ack, std::string_view text)
{
    // The order of this array is the order of the fields in the result. An empty text still keeps
    // the third place, between two separators.
    const std::string parts[] = {std::to_string(ack.npc_guid),
                                 std::to_string(ack.talk_npc_id),
                                 std::string(text),
                                 std::to_string(ack.talk_node_id),
                                 std::to_string(ack.talk_effect),
                                 std::to_string(ack.talk_effect_end),
                                 std::to_string(ack.task_id)};
    return Join(std::span<const std::string>(parts), "#cutl#");
}

std::string NpcDialogText::CommitItemText(std::span<const uint64_t> candidates, uint32_t taskId,
                                          uint16_t commitType)
{
    std::vector<std::string> ids;
    ids.reserve(candidates.size());
    for (uint64_t id : candidates)
    {
        ids.push_back(std::to_string(id));
    }
    // Ids 5 and 6 with task 12 and kind 1 give "5,6##0#12#1".
    return Join(ids, ",") + "##0#" + std::to_string(taskId) + "#" + std::to_string(commitType);
}

} // namespace NetworkProtocol
