#pragma once
// The fight-script decoder: a bout's script decoded, the records the client acts on selected and grouped
// into acts (protocol/fight), and each act turned into a tree of pooled client commands, an attack with
// the results it caused as children. What the records change in the session (deaths, revivals, joining
// fighters, buffs, the bout's skills) is written into the session that owns the decoder.
// Shape: the script is decoded whole before anything is kept (the protocol layer's selection and grouping,
// which the fight values share), so there is no handler per record; what those handlers kept from record
// to record lives in the selection: the escape that ends the bout (`m_IsEndFight`), the pop message an
// auto-effect record qualifies (`m_CurrentPopMessage`), the kept commands (`SrcCmds`); the grouping's
// working list (`Cmds`) and `EndParse` are the grouping walk itself, and the trees go back to the session
// as Decode's result rather than through `AddClientCmd` calls.

#include "game/fight/ClientCmd.h"
#include "protocol/fight/FightCommand.h"
#include "protocol/fight/FightCommandSelection.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaGame
{

class FightDataManager;

using FightTrees = std::vector<Pooled<ActionsControl>>;

// The decoder's debug text: appended as given (no line break added), emptied with the decoded lists.
class FIghtDebugLog
{
public:
    void AppendLine(std::string_view text) { m_DebugLog.append(text); }
    void Clear() { m_DebugLog.clear(); }
    std::string ToString() const { return m_DebugLog; }

private:
    std::string m_DebugLog;
};

class FightDataImpl
{
public:
    // Empties the decoded lists and the bout's skills.
    void BeginParse() { ClearData(); }
    void ClearData();

    // The bout's trees in play order, each parsed into its timed actions and ready to start: those of
    // TestTrees when it is set, else DecodeTrees'. An error that escapes is the caller's to log.
    FightTrees Decode(std::span<const uint8_t> script, FightDataManager& session);
    // The script decoded over the session's fighters and fight roles, and each tree parsed.
    FightTrees DecodeTrees(std::span<const uint8_t> script, FightDataManager& session);

    // The bout's trees from its script, in playback order. A script that stops early (a cut record, an
    // unknown command) gives the trees of what came before; the decode logs why.
    std::vector<Pooled<ClientCmdDo>> Parse(std::span<const uint8_t> script, FightDataManager& session);
    // The same from decoded commands.
    std::vector<Pooled<ClientCmdDo>> Build(std::span<const NetworkProtocol::FightCommand> commands,
                                           FightDataManager& session);

    int32_t CurBoutPlayerSkillId = 0;
    int32_t CurBoutPetSkillId = 0;
    // No decoding step writes to it; a debugging session may.
    FIghtDebugLog m_DebugLog;
    // Set by tests only, never by the client: this decoder's bouts get the trees it returns for their
    // script, so a test can watch the decoded trees (through DecodeTrees) or play trees of its own.
    std::function<FightTrees(std::span<const uint8_t> script)> TestTrees;

private:
    struct TreeBuilder;

    Pooled<ClientCmdBase> MakeResult(const NetworkProtocol::FightCommand& command, FightDataManager& session,
                                     uint8_t messageUnit);
    Pooled<ClientCmdDo> MakeAct(const NetworkProtocol::FightCommand* actDo, FightDataManager& session);

    // Room kept from bout to bout: the decoded commands and their selection.
    std::vector<NetworkProtocol::FightCommand> m_Commands;
    NetworkProtocol::SelectedFightCommands m_Selected;
};

} // namespace CorvaGame
