#pragma once
// The texts that the NPC dialogue, quest dialogue and hand-over windows receive, built from the
// game server's talk messages.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace NetworkProtocol
{

class NpcTalkAck;
class NpcQuestTalkAck;
class QUEST_STATES_INFO;

class NpcDialogText
{
public:
    // A talk text that shows nothing.
    static constexpr std::string_view UnShowFlag = "[#UnShowFlag#]";
    // What the quest dialogue shows for a node without text.
    static constexpr std::string_view NoText = "nil";
    // The entry state of the functions that the client adds to an NPC's entries.
    static constexpr uint8_t FunctionEntryState = 99;

    // The NPC's talk text (inflated when comp is 1); none when the compressed text is invalid.
    static std::optional<std::string> TalkText(const NpcTalkAck& ack);
    // The dialogue before the first "#", and the function part from that "#" on.
    static std::pair<std::string, std::string> SplitFunctions(std::string_view text);
    // "<count>,<title>|<template_id>|<state>:..." over the entries; empty for none.
    static std::string Entries(const QUEST_STATES_INFO& states);

    // The node's text, or NoText when it has none.
    static std::string QuestTalkText(const NpcQuestTalkAck& ack);
    // What the cinematic dialogue window receives for a node with the given text.
    static std::string MovieText(const NpcQuestTalkAck& ack, std::string_view text);

    // What the hand-over window receives: the candidate ids joined by ",", then "##0#<task>#<kind>".
    // Without candidates it is that tail alone, which the quest manager puts after its list of
    // per-id segments (empty segments kept).
    static std::string CommitItemText(std::span<const uint64_t> candidates, uint32_t taskId,
                                      uint16_t commitType);
};

} // namespace NetworkProtocol
