// Sending the player's lines: emoji shortcuts, item tokens and the copied player name become mark-up;
// "@" lines on the Current channel are game-master commands, a few of them acted on locally.

#include <algorithm>
#include <stdexcept>

#include "framework/config/ConfigFileManager.h"
#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/BaseMessage.h"
#include "framework/net/NetModule.h"
#include "framework/richtext/RichText.h"
#include "framework/text/Utf16.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/chat/ChatMarkup.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"
#include "tables/settings_framework.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

// Replaces every non-overlapping occurrence, left to right; the number replaced.
size_t ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    // An empty pattern is found at every position, so the loop below would not end.
    if (what.empty())
    {
        return 0;
    }
    size_t count = 0;
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a" to "aa" turns "aba" into "aabaa" and returns 2.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    {
        text.replace(at, what.size(), with);
        ++count;
    }
    return count;
}

std::string Trimmed(std::string_view text)
{
    return std::string(CorvaFramework::Utf16::TrimWhiteSpace(text));
}

// Accepts both kinds of slash and cuts at the last dot only: "cfg/item.data.bytes" gives
// "item.data".
std::string FileStem(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Compares stems exactly, case included; the first pool in registry order wins and nullptr means
// no match.
template <class Registry> CorvaFramework::IDataPool* PoolNamed(const std::string& stem)
{
    for (CorvaFramework::IDataPool* pool : Registry::GetDataPools())
    {
        if (pool != nullptr && FileStem(pool->Path()) == stem)
        {
            return pool;
        }
    }
    return nullptr;
}

// A missing manager, role or attribute set counts as no game master.
bool IsGameMaster()
{
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    return self != nullptr && self->Attribute() != nullptr &&
           self->Attribute()->Get(Logic_define::role_attr::role_gm_level) >= 1;
}

void RecordHistory(const std::string& line)
{
    if (ArchiverManager* archives = Managers::Archiver())
    {
        archives->SetData("SaveRecordArchiver", SaveRecordArchiver::ChatHistoryKey, Platform::Runtime::Boxed(line));
    }
}

// The three registries are tried in turn, so a stem that occurs in more than one resolves to the
// database pool first, then the framework's, then the game's.
void ReloadConfig(const std::string& stem)
{
    CorvaFramework::IDataPool* pool = PoolNamed<DBDataPoolsInfo>(stem);
    if (pool == nullptr)
        pool = PoolNamed<CorvaFramework::FrameworkSettingDataPoolsInfo>(stem);
    if (pool == nullptr)
        pool = PoolNamed<GameSettingDataPoolsInfo>(stem);
    CorvaFramework::ConfigFileManager* configs = CorvaFramework::ConfigFileManager::Instance();
    if (pool == nullptr || configs == nullptr)
    {
        return;
    }
    const std::string path = pool->Path();
    CDebug::Log("Start Realod Config {0}", path);
    // The callback holds its own copy of the path, since it may run after this function has
    // returned.
    configs->LoadAsyn(*pool, [path] { CDebug::Log("End Realod Config {0}", path); }, false);
}

void ReloadScript(const std::string& name)
{
    // Only a script the load list names; the typed text never becomes a path of its own.
    if (::LuaFileCorrespondenceDataPool::Instance().Get(name) == nullptr)
    {
        CDebug::Log("ChatDataManager: \"{0}\" is no script of the load list; nothing reloaded", name);
        return;
    }
    CDebug::Log("Start realod script {0}", name);
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        lua->ReLoad(name, true, false);
    }
}

} // namespace

// ---- mark-up -----------------------------------------------------------------------------------------

std::optional<std::string> ChatDataManager::ExchangeEmoij(const std::optional<std::string>& msg) const
{
    // No message stays distinct from an empty one; given a string, the result holds a value, which
    // lets TransformContent dereference it unchecked.
    if (!msg)
    {
        return std::nullopt;
    }
    std::string text = *msg;
    // Each shortcut is applied to the result of the ones before it, so the dictionary's order
    // matters when shortcuts overlap.
    for (const auto& [shortcut, code] : emojDic)
    {
        if (text.find(shortcut) != std::string::npos)
        {
            ReplaceAll(text, shortcut, code);
        }
    }
    return text;
}

// The count comes first, so a reader must split at the first "&", as the message may hold more. If
// "/a" is a shortcut, "hi/a/a" gives "2&hi".
std::string ChatDataManager::GetMsgWithoutEmoj(const std::string& msg) const
{
    std::string text = msg;
    size_t count = 0;
    for (const auto& [shortcut, code] : emojDic)
    {
        count += ReplaceAll(text, shortcut, "");
    }
    return std::to_string(count) + "&" + text;
}

int32_t ChatDataManager::MatchListSort(const std::shared_ptr<CorvaFramework::RegexMatch>& x,
                                       const std::shared_ptr<CorvaFramework::RegexMatch>& y)
{
    // The comparison below takes references, so a null match has to be stopped here.
    if (x == nullptr || y == nullptr)
    {
        throw std::invalid_argument("MatchListSort: a pattern match expected, got nil");
    }
    return CorvaFramework::RichText::MatchListSort(*x, *y);
}

// Emoji shortcuts are replaced first, so the token offsets refer to the expanded text. The result
// is then assembled from the stretches between tokens and, per token, either a link or the token
// unchanged. The registered items serve one line: they are dropped at the end, whether or not the
// line used them.
std::string ChatDataManager::TransformContent(const std::string& content)
{
    const std::string text = *ExchangeEmoij(content);
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    for (const ChatMarkup::TokenMatch& match : ChatMarkup::FindItemTokens(text))
    {
        // "copied" is the end of the previous token. For "a【刀】b" the match is start 1, length 9:
        // "a" goes out, then the token or its link, then copied becomes 10 and the tail adds "b".
        out.append(text, copied, match.start - copied);
        const std::string token = text.substr(match.start, match.length);
        // The key includes the brackets, so AddSendItemInfo must have been given the bracketed
        // name as tmpName.
        const auto found = m_SendItemInfoDic.find(token);
        uint64_t guid = 0;
        bool owned = false;
        if (found != m_SendItemInfoDic.end() && Platform::Runtime::TryParse(found->second.itemGuid, guid))
        {
            const ChatHooks& hooks = ChatHooks::Current();
            // The GUID may belong to an item or to a pet; one hit is enough. Without a hit the
            // token stays plain text, so a typed name alone makes no link.
            owned = (hooks.IsItemInBag && hooks.IsItemInBag(guid)) || (hooks.IsOwnPet && hooks.IsOwnPet(guid));
        }
        // The iterator is dereferenced only when owned is true, which implies that the lookup
        // succeeded.
        out.append(owned ? ChatMarkup::ItemLink(found->second) : token);
        copied = match.start + match.length;
    }
    out.append(text, copied, std::string::npos);
    m_SendItemInfoDic.clear();
    return out;
}

std::string ChatDataManager::GetRealSendContent(const std::optional<std::string>& content)
{
    if (!content || content->empty())
    {
        // An empty line also uses up the registered items; otherwise they would carry over to the
        // next line.
        m_SendItemInfoDic.clear();
        return {};
    }
    std::string result = TransformContent(*content);
    CDebug::Test(result);
    return result;
}

void ChatDataManager::AddSendItemInfo(const std::string& tmpName, const std::string& name,
                                      const std::string& ownerGuid, const std::string& itemGuid,
                                      const std::string& type)
{
    // Parsed before anything is stored: a grade that is no byte throws to the calling script and leaves
    // the registry as it was.
    const auto grade = Platform::Runtime::Parse<uint8_t>(type);
    // A second item under the same tmpName replaces the first. The braces fill by position, with
    // the item GUID ahead of the owner's, the reverse of the parameter order.
    m_SendItemInfoDic[tmpName] = SendItemInfo{name, itemGuid, ownerGuid, grade};
}

// An empty name is ignored and leaves the earlier one in place. OnSendMessage turns the name into
// a link only once SetCopyedGuid has stored a GUID too.
void ChatDataManager::SetCopyedName(const std::string& name)
{
    if (name.empty())
        return;
    m_CopyedName = name;
    if (const auto& hook = ChatHooks::Current().SetFriendCopyedName)
        hook(name);
}

void ChatDataManager::SetCopyedGuid(const std::string& guid)
{
    if (guid.empty())
        return;
    m_CopyedGuid = guid;
    if (const auto& hook = ChatHooks::Current().SetFriendCopyedGuid)
        hook(guid);
}

// Fills the dictionary that ExchangeEmoij and GetMsgWithoutEmoj walk. Rows without a shortcut are
// skipped, and for a repeated shortcut the first row's code stays, so a second call adds nothing
// for unchanged rows.
void ChatDataManager::SaveEmojShortCut()
{
    const emojiDataPool& pool = emojiDataPool::Instance();
    for (const uint16_t key : pool.GetAllKeys())
    {
        const auto row = pool.Get(key);
        if (row == nullptr || row->Shortcut2.empty() || emojDic.ContainsKey(row->Shortcut2))
        {
            continue;
        }
        emojDic.Add(row->Shortcut2, ChatMarkup::EmojiCode(row->EmojiBag, row->Icon));
    }
}

// ---- sending -----------------------------------------------------------------------------------------

void ChatDataManager::SendChatRequest(uint8_t type, const std::string& message)
{
    // Without a network module the line is dropped silently.
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        auto request = NetworkProtocol::RelationChatReq::Create();
        request->type = type;
        request->message = message;
        net->Send(request);
    }
}

// Expects a one-character prefix, which OnSendMessage ensures by checking for "@". The first space
// divides name from parameter: "@mv a b" gives cmd "mv" and param "a b", and "@omf" gives "omf"
// with an empty param.
void ChatDataManager::SendGMCommand(const std::string& command)
{
    const size_t space = command.find(' ');
    auto request = NetworkProtocol::GMCommandReq::Create();
    request->cmd = space == std::string::npos ? command.substr(1) : command.substr(1, space - 1);
    request->param = space == std::string::npos ? std::string() : command.substr(space + 1);
    // Recorded with its "@" and before the network check, so the history keeps the command even
    // when nothing can be sent.
    RecordHistory(command);
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->Send(request);
    }
}

// Returns true when the command must still go to the server and false when it was dealt with here.
// A single "@" is a server command and passes unchanged; a second "@" marks a client command,
// looked up with the first one removed.
bool ChatDataManager::RunClientCommand(std::string& command)
{
    std::string rest = command.substr(1);
    if (!rest.starts_with("@"))
    {
        return true;
    }
    CorvaFramework::GUIModule* gui = CorvaFramework::Modules::GUI();
    if (rest == "@uils" || rest == "@uile")
    {
        if (gui != nullptr)
            gui->isListenUIEvt = rest == "@uils";
        return false;
    }
    // Has to come before the "@rs" test, which this text would also satisfy, reading "all" as a
    // script name.
    if (rest == "@rsall")
    {
        if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
            lua->ReloadAll();
        return false;
    }
    // The marker may stand anywhere in the text and its occurrences are cut out: "@@dw Bag"
    // becomes "@dw Bag", then " Bag", then "Bag". With no name left nothing is destroyed, and the
    // command still counts as handled.
    if (rest.find("@dw") != std::string::npos)
    {
        ReplaceAll(rest, "@dw", "");
        const std::string window = Trimmed(rest);
        if (!window.empty())
        {
            CDebug::Log("Destroy wnd {0}", window);
            CorvaFramework::GUIScript::DestroyWnd(window);
        }
        return false;
    }
    if (rest.find("@rs") != std::string::npos)
    {
        ReplaceAll(rest, "@rs", "");
        const std::string script = Trimmed(rest);
        if (!script.empty())
            ReloadScript(script);
        return false;
    }
    if (rest.find("@rc") != std::string::npos)
    {
        ReplaceAll(rest, "@rc", "");
        const std::string stem = Trimmed(rest);
        if (!stem.empty())
            ReloadConfig(stem);
        return false;
    }
    // Unlike the commands above, this one does not return: it switches the overlay on and then
    // goes to the server as well.
    if (rest == "@test")
    {
        if (const auto& overlay = ChatHooks::Current().SetSceneInfoOverlay)
            overlay(true);
    }
    // Reaches the caller through the reference with one "@" less, so "@@mv x" is sent as "@mv x".
    command = rest;
    return true;
}

// Slot 0 holds the channel number as text and slot 1 the line. A null slot, or a channel that does
// not parse as a byte, such as "300", drops the message.
void ChatDataManager::OnSendMessage(const CorvaFramework::BaseMessage& message)
{
    uint8_t type = 0;
    if (message.Get(0).IsNull() || message.Get(1).IsNull() ||
        !Platform::Runtime::TryParse(message.Get<std::string>(0), type))
    {
        return;
    }
    std::string text = message.Get<std::string>(1);
    if (type == static_cast<uint8_t>(ChatChannel::Current) && text.starts_with("@"))
    {
        // The level is tested first, so another player's "@" line is neither run nor altered here
        // and goes to the server as typed.
        if (IsGameMaster() && !RunClientCommand(text))
        {
            return;
        }
        SendGMCommand(text);
        return;
    }
    std::string result = TransformContent(text);
    // Recorded before the copied name becomes a link, so the history holds the item and emoji
    // mark-up but the bare player name.
    RecordHistory(result);
    // The GUID only has to be present; the link itself is made from the name.
    if (!m_CopyedName.empty() && !m_CopyedGuid.empty() && result.find(m_CopyedName) != std::string::npos)
    {
        ReplaceAll(result, m_CopyedName, ChatMarkup::PlayerLink(m_CopyedName));
    }
    m_SendItemInfoDic.clear();
    SendChatRequest(type, result);
}

// Sends the line exactly as given: no mark-up, no history, no "@" handling, and the registered
// items stay for the next OnSendMessage.
void ChatDataManager::OnSendMessageWithoutSave(const CorvaFramework::BaseMessage& message)
{
    uint8_t type = 0;
    if (message.Get(0).IsNull() || message.Get(1).IsNull() ||
        !Platform::Runtime::TryParse(message.Get<std::string>(0), type))
    {
        return;
    }
    SendChatRequest(type, message.Get<std::string>(1));
}

} // namespace CorvaGame
