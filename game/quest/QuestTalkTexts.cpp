// The texts the NPC dialogue windows receive: the quest dialogue's options, an NPC's quest states and
// the functions in an NPC's talk text.

#include "game/quest/QuestDataManager.h"

#include <string_view>

#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/NpcDialogText.h"
#include "protocol/messages/ServerText.h"

namespace CorvaGame
{

namespace
{

std::vector<std::string> SplitAt(std::string_view text, std::string_view separator, bool dropEmpty)
{
    std::vector<std::string> pieces;
    size_t from = 0;
    while (true)
    {
        const size_t at = text.find(separator, from);
        const std::string_view piece =
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!dropEmpty || !piece.empty())
        {
            pieces.emplace_back(piece);
        }
        if (at == std::string_view::npos)
        {
            return pieces;
        }
        from = at + separator.size();
    }
}

std::string ReplaceAll(std::string_view text, std::string_view part, std::string_view by)
{
    std::string replaced;
    replaced.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, from))
    {
        replaced.append(text.substr(from, at - from)).append(by);
        from = at + part.size();
    }
    replaced.append(text.substr(from));
    return replaced;
}

// An entry's label: "#" shown as "|", and of a label with "@" only what comes before the second "@".
std::string EntryLabel(std::string_view field)
{
    const size_t first = field.find('@');
    if (first == std::string_view::npos)
    {
        return ReplaceAll(field, "#", "|");
    }
    const size_t second = field.find('@', first + 1);
    const std::string_view between = field.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    return ReplaceAll(field.substr(0, first), "#", "|") + "@" + std::string(between);
}

} // namespace

std::string
QuestDataManager::ParseQuestTalkIterm(const std::vector<const NetworkProtocol::QUEST_SEL_INFO*>& options)
{
    CallFunction("Test");
    std::string text;
    for (size_t i = 0; i < options.size(); ++i)
    {
        const NetworkProtocol::QUEST_SEL_INFO* option = options[i];
        const std::string shown = option != nullptr
                                      ? NetworkProtocol::ServerText::DecodePlain(option->talk_sel_text)
                                      : std::string();
        if (shown.empty())
        {
            break;
        }
        text +=
            std::to_string(option->talk_sel_id) + "|" + std::to_string(option->talk_sel_len) + "|" + shown;
        // The separator follows every option but the array's last, so a list that ends at an empty
        // option ends with ":": the quest mark-up's rule holds over the message's plain joining.
        if (i + 1 < options.size())
        {
            text += ":";
        }
    }
    return text;
}

std::string QuestDataManager::ParseQuestStates(const NetworkProtocol::QUEST_STATES_INFO& states)
{
    CallFunctionForParameter("TestPar", {CorvaFramework::Boxed(std::string("ParseQuestStates=")),
                                         CorvaFramework::Boxed(static_cast<int32_t>(states.item.size()))});
    if (states.num == 0)
    {
        return {};
    }
    // The count as the server wrote it, then every entry the array holds.
    std::string text = std::to_string(states.num) + ",";
    bool first = true;
    for (const auto& item : states.item)
    {
        if (item)
        {
            text += (first ? "" : ":") + item->title + "|" + std::to_string(item->template_id) + "|" +
                    std::to_string(item->state);
            first = false;
        }
    }
    return text;
}

std::optional<std::vector<std::array<std::string, 4>>> QuestDataManager::SplitText(const std::string& text)
{
    if (text == NetworkProtocol::NpcDialogText::NoText)
    {
        return std::nullopt;
    }
    std::vector<std::string> pieces;
    if (text.find("\n\n") != std::string::npos)
    {
        pieces = SplitAt(ReplaceAll(ReplaceAll(text, "\n\n", "|"), "\n", "|"), "|", false);
    }
    else
    {
        pieces = SplitAt(text, "\n \n", true);
    }
    std::vector<std::array<std::string, 4>> entries;
    const size_t first = !pieces.empty() && pieces[0].find('#') != std::string::npos ? 0 : 1;
    for (size_t i = first; i < pieces.size(); ++i)
    {
        if (pieces[i].empty())
        {
            continue;
        }
        const std::vector<std::string> fields = SplitAt(pieces[i], "*", false);
        // The third field names the entry; a piece without it is not an entry.
        if (fields.size() < 3)
        {
            continue;
        }
        entries.push_back({fields[2].substr(0, fields[2].find('>')), fields[1],
                           std::to_string(NetworkProtocol::NpcDialogText::FunctionEntryState),
                           EntryLabel(fields[0])});
    }
    return entries;
}

} // namespace CorvaGame
