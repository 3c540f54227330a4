/*
 * Listens to the engine's log and passes selected lines on to stdout. Constructing a WorldLines
 * starts the listening; each log text then goes through ShownPart, which looks for one of a fixed
 * set of prefixes and returns the text from there on, without the log's stamp. An empty result
 * means the line is not shown. The object holds nothing but its subscription, so the output goes
 * on only while the object is kept alive.
 */
#include "apps/client/WorldLines.h"

#include <array>

#include "apps/client/ConsoleWriter.h"

namespace CorvaClient
{
namespace
{

// The prefixes are tried in this order and the first that fits decides where the shown text
// begins. Keep the number in the type equal to the entries: a larger one would fill up with empty
// prefixes, and an empty prefix is found at position 0 of every line, so the whole log would be
// printed.
constexpr std::array<std::string_view, 33> kShownPrefixes = {"EnterMap=",
                                                             "RoleManager: ",
                                                             "RoleModel: ",
                                                             "GUIDriver: self appeared",
                                                             "GUIDriver: in the world as ",
                                                             "GUIDriver: faces: ",
                                                             "--------开始加载场景",
                                                             "SceneTerrainLoadAction 首个可视区地形加载完成",
                                                             "SceneTerrainLoadAction 动态处理地形",
                                                             "SceneEffectLoadAction 开始加载特效",
                                                             "GUIDriver: scene entered",
                                                             "NpcSelect ",
                                                             "RolePathfinding: ",
                                                             "OnMoveEnd",
                                                             "RoleName: ",
                                                             "------------------------进入战斗",
                                                             "GUIDriver: fight",
                                                             "FightDataManager: ",
                                                             "ClientCmdDo: ",
                                                             "------------------------退出战斗",
                                                             "system settings applied: ",
                                                             "channel platform ",
                                                             "GUIDriver: chat ",
                                                             "UpRoleInfo_",
                                                             "gameRoleBalance:",
                                                             "GUIDriver: team",
                                                             "收到好友信息",
                                                             "GUIDriver: bag refreshed",
                                                             "GUIDriver: skills updated",
                                                             "GUIDriver: pet list updated",
                                                             "GUIDriver: quest update",
                                                             "GUIDriver: open ShopUI",
                                                             "ParticleModule: map effect "};

} // namespace

// The callback may run on any logging thread. It captures nothing and uses only its argument and
// the constant prefixes, so it needs no lock.
WorldLines::WorldLines()
    : m_Subscription(Platform::Engine::EngineLog::SubscribeThreaded(
          [](const std::string& condition, const std::string&, Platform::Engine::LogType)
          {
              // A view into the log text, not a copy; it is used up before the callback returns,
              // while that text still exists.
              const std::string_view shown = ShownPart(condition);
              if (!shown.empty())
              {
                  ConsoleWriter::Out(shown);
              }
          }))
{
}

std::string_view WorldLines::ShownPart(std::string_view line)
{
    for (std::string_view prefix : kShownPrefixes)
    {
        // Only the first place a prefix occurs is looked at. In "12:00:01 : EnterMap=5" it follows
        // ": ", so "EnterMap=5" is shown; in "no EnterMap=5" it stands in the middle of a sentence
        // and the search goes on with the next prefix.
        const size_t at = line.find(prefix);
        // At the start of the text, or after the log's stamp (" : ").
        if (at != std::string_view::npos && (at == 0 || line.substr(0, at).ends_with(": ")))
        {
            std::string_view shown = line.substr(at);
            // ConsoleWriter::Out ends the line itself and escapes control characters, so a line
            // ending left here would show up as an escape in the output. Line feeds inside the
            // text stay and are escaped there.
            while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
            {
                shown.remove_suffix(1);
            }
            // Points into the caller's text, so it must not be kept longer than that text.
            return shown;
        }
    }
    return {};
}

} // namespace CorvaClient
