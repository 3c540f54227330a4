/*
 * Connects the game shell to the framework and joins game folders that do not know each other. It
 * does so by filling hook tables with small lambdas and by installing service objects that forward
 * to the game's singletons. The lambdas capture nothing and find their manager when they are
 * called, so the wiring holds no pointers to managers. RegisterGameServices drives it all:
 * framework services and providers first, then the manager classes by name, then the registration
 * of each feature, with the four joins in between. Control later comes back through the hooks, and
 * several of them first test that their target exists.
 */
#include "game/GameServices.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/LogModule.h"
#include "framework/gui/controls/GUISliderHooks.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingServices.h"
#include "framework/net/NetHooks.h"
#include "framework/resource/ResourceModule.h"
#include "framework/resource/UpdateResourceQueries.h"
#include "framework/utility/WordFilterUtility.h"
#include "game/activity/ActivityServices.h"
#include "game/activity/ExamServices.h"
#include "game/activity/LadderServices.h"
#include "game/activity/PVPServices.h"
#include "game/activity/RankServices.h"
#include "game/app/Client.h"
#include "game/app/GUIManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/LauncherMaskBack.h"
#include "game/app/LogicDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/channel/AggregatorSDKPlugin.h"
#include "game/channel/AnalyticsSdkPlugins.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/channel/SYSSDKPlugin.h"
#include "game/channel/SmallSevenBridge.h"
#include "game/channel/SmallSevenSDKPlugin.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/chat/RecordServices.h"
#include "game/debug/SceneShowInfoInEditor.h"
#include "game/debug/SceneShowInfoInEditorAction.h"
#include "game/economy/PaymentDataManager.h"
#include "game/economy/StallDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/fight/FightServices.h"
#include "game/friend/FriendServices.h"
#include "game/growth/EnhanceDataManager.h"
#include "game/growth/FunctionOpenDataManager.h"
#include "game/growth/GuardDataManager.h"
#include "game/growth/SkillDataManager.h"
#include "game/gui/MessageBoxServices.h"
#include "game/guild/GuildServices.h"
#include "game/item/ItemDataManager.h"
#include "game/launcher/LauncherFSM.h"
#include "game/launcher/LauncherPreLoad.h"
#include "game/launcher/LauncherSplash.h"
#include "game/login/LoginServices.h"
#include "game/mail/MailServices.h"
#include "game/marriage/MarriageHooks.h"
#include "game/marriage/MarriageServices.h"
#include "game/movie/MovieServices.h"
#include "game/net/NetManager.h"
#include "game/net/NetServices.h"
#include "game/pet/PetDataManager.h"
#include "game/quest/QuestDataManager.h"
#include "game/report/BugReporter.h"
#include "game/role/RoleServices.h"
#include "game/script/ScriptServices.h"
#include "game/settings/SettingsServices.h"
#include "game/settings/SystemSettingManager.h"
#include "game/shop/CommerceDataManager.h"
#include "game/shop/ShopDataManager.h"
#include "game/team/TeamDataManager.h"
#include "game/team/TeamHooks.h"
#include "game/team/TeamSeatHooks.h"
#include "game/world/WorldServices.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/SceneObject.h"
#include "tables/launcher.h"
#include "tables/presentation.h"

namespace CorvaGame
{

namespace
{

// The team hands the lineup notice on to the guards and reads their lineups; neither folder sees the other.
void JoinTeamAndGuards()
{
    // The guard manager is looked up when a notice arrives, not here, so the join needs no guard
    // manager to be running.
    TeamHooks::Current().GuardOnRecvLineupInfo = [](const NetworkProtocol::LineupInfoNtf& notice)
    { GuardDataManager::Instance().OnRecvLineupInfo(notice); };
    TeamSeatHooks::Current().GuardLineup = [](uint8_t lineupIndex)
    { return GuardDataManager::Instance().GetLineupGuids(lineupIndex); };
}

// The marriage checks ask about the own team, in the team manager's order; neither folder sees the other.
void JoinMarriageAndTeam()
{
    // Both marriage hooks read the team at the moment of the question. Nothing about the team is
    // kept on the marriage side, so a member who joins or leaves shows in the next answer.
    MarriageHooks& hooks = MarriageHooks::Current();
    hooks.TeamRoleCount = [] { return TeamDataManager::Instance().GetTeamRoleCount(); };
    hooks.TeamMembers = []
    {
        // Builds a new list for each call and reduces every member to guid and name, so the
        // marriage code needs no team type. An empty team gives an empty list.
        std::vector<MarriageTeamMember> members;
        for (const auto& member : TeamDataManager::Instance().GetTeamMember())
        {
            members.push_back({member->guid, member->name});
        }
        return members;
    };
}

// A chat line's item token becomes a link only for an item of the own bag; chat and items sit on one level.
void JoinChatAndItems()
{
    // A null item is the answer "not in the bag"; the item itself does not cross to the chat code.
    ChatHooks::Current().IsItemInBag = [](uint64_t itemGuid)
    { return ItemDataManager::Instance().GetItemInfoInBag(itemGuid) != nullptr; };
}

// The scene panel is reached from the chat command and pokes the system settings; in debug mode only
// (the panel's action checks it).
void JoinChatSettingsAndOverlay()
{
    ChatHooks::Current().SetSceneInfoOverlay = [](bool active)
    { SceneShowInfoInEditorAction::OnTestCommand(active); };
    SceneRoleHooks::Current().DestroySceneInfoOverlay = []
    {
        // With no panel up, Instance() gives null and the request does nothing, so the scene code
        // may ask without knowing whether the panel was ever opened.
        if (SceneShowInfoInEditor* shown = SceneShowInfoInEditor::Instance())
        {
            Platform::Engine::Object::DestroyImmediate(shown);
        }
    };
    SceneShowInfoHooks& overlay = SceneShowInfoHooks::Current();
    overlay.ApplicationQuit = [] { SystemSettingManager::ApplicationQuit(); };
    overlay.SetShowSceneEffect = [](bool show)
    {
        // The settings hook is read when the panel calls, not when this is wired, so it may be
        // filled later in the start-up. While it is empty the request is dropped.
        if (const auto& set = SystemSettingHooks::Current().SetShowSceneEffect)
        {
            set(show);
        }
    };
}

// The framework's view of the client. It has no state of its own: each call goes to the Client
// singleton, and the one query among them can be asked before a client exists.
class GameClientService final : public CorvaFramework::IGameClient
{
public:
    void Update() override { Client::Instance().Update(); }
    void Start() override { Client::Instance().Start(); }
    void Release() override { Client::Instance().Release(); }
    // Leaving goes through the state machine like any other change of state; nothing is torn down
    // here directly.
    void ExitClient() override { Client::Instance().FSM().Transition(GameState::ExitClient); }
    // Exists() must come first: the short circuit answers false without calling Instance() while
    // there is no client.
    bool IsInGame() const override { return Client::Exists() && Client::Instance().IsInGame(); }
};

// The framework's view of the launcher. It spreads the calls over four singletons, for splash,
// state machine, mask and preload, and keeps nothing itself.
class LauncherService final : public CorvaFramework::ILauncher
{
public:
    void AddSplash(Platform::Engine::SceneObject& entryObject) override
    {
        entryObject.GetOrAddComponent<LauncherSplash>();
    }
    CorvaFramework::ILauncherSplash* Splash() override { return LauncherSplash::Instance(); }
    void InitializeFSM() override { LauncherFSM::Instance().Initialization(); }
    void EnterSetup() override
    {
        LauncherFSM& fsm = LauncherFSM::Instance();
        // Setup is an action handed to whichever state is current, not a state to switch to. With
        // no current state the call does nothing, so InitializeFSM has to have brought the machine
        // into a state before it.
        if (LauncherFSMState* current = fsm.GetCurrentState<LauncherFSMState>())
        {
            current->Enter(LauncherAction::Setup);
        }
    }
    void OpenMaskBack(const std::string& tip) override { LauncherMaskBack::Instance().Open(tip); }
    // The callback comes by value and is moved on, so the preloader receives it without a further
    // copy.
    void PreLoad(std::function<void()> end) override { LauncherPreLoad::Instance().Run(std::move(end)); }
};

// The bundles ask the update manager.
class UpdateManagerQueries final : public CorvaFramework::IUpdateResourceQueries
{
public:
    bool IsUnupdateResourceHas(const std::string& fileName) override
    {
        // The update manager is fetched anew for each question. This object keeps no pointer to
        // it, so it stays valid if another manager is installed later.
        return CorvaFramework::AppServices::UpdateManager().IsUnupdateResourceHas(fileName);
    }
    bool ConfirmUnupdateResource(const std::string& fileName) override
    {
        return CorvaFramework::AppServices::UpdateManager().ConfirmUnupdateResource(fileName);
    }
    void RemoveUnupdateResource(const std::string& fileName) override
    {
        CorvaFramework::AppServices::UpdateManager().RemoveUnupdateResource(fileName);
    }
};

} // namespace

// Later registrations belong here too. What a hook calls may be set up further down, as long as
// the hook looks it up when called rather than when it is stored.
void RegisterGameServices()
{
    using CorvaFramework::AppServices;
    // The conversion to the interface's pointer type states which service is being installed; the
    // framework then knows the object through that interface alone.
    AppServices::Install(std::shared_ptr<CorvaFramework::IGameClient>(std::make_shared<GameClientService>()));
    AppServices::Install(std::shared_ptr<CorvaFramework::ILauncher>(std::make_shared<LauncherService>()));
    CorvaFramework::IUpdateResourceQueries::Install(std::make_shared<UpdateManagerQueries>());
    // The log file's and the problem reports' client version is the boot configuration's.
    CorvaFramework::LogModule::SetClientVersionProvider(
        [] { return BootConfigDataPool::Instance().GetClientVersion(); });
    // The word filter's tree takes the words of the sensitive-word table's first row.
    WordFilterUtility::SetSensitiveWordsProvider(
        []() -> std::optional<std::vector<std::string>>
        {
            // The provider asks the table each time it runs and copies the words into a vector of
            // its own. A missing row gives nullopt, which stays distinct from a row that holds no
            // words.
            const auto row = SensitiveConfigDataPool::Instance().Get(0);
            if (!row)
            {
                return std::nullopt;
            }
            return std::vector<std::string>(row->Words.begin(), row->Words.end());
        });
    // The same test as GameClientService::IsInGame, so the loading pipeline and the framework's
    // client query agree.
    CorvaFramework::LoadingServices::Current().IsInGame = []
    { return Client::Exists() && Client::Instance().IsInGame(); };
    NetManager::InstallSelectServerHook();
    // The slider asks this without knowing about the client. The state is compared only once a
    // client exists; before that the answer is false.
    CorvaFramework::GUISliderHooks::Current().IsInSelectServer = []
    { return Client::Exists() && Client::Instance().FSM().CurrentStateID() == GlobalAction::SelectServer; };
    GameStateHooks::Current().RequestEnterGame = [](uint64_t guid)
    {
        // With no network manager the request is dropped, not kept for later, so the caller gets
        // no sign that nothing was sent.
        if (NetManager* net = Managers::Net())
        {
            net->RequestEnterGame(guid);
        }
    };
    GameStateHooks::Current().DestroyJumpPointBundles = []
    {
        // The scene uses two jump point bundles and both are released together. During a shutdown
        // that has already dropped the resource module there is nothing to do.
        if (CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource())
        {
            resources->DestoryBundle(SceneDefine::JUMP_POINT_RESKEY);
            resources->DestoryBundle(SceneDefine::JUMP_POINT_RESKEY2);
        }
    };
    // The text is the key under which the class is found. It is not tied to the C++ name by the
    // compiler, so renaming a class does not change it, and whoever asks for the manager must use
    // exactly this spelling.
    ManagerFactory::Register<GUIManager>("CorvaGame.GUIManager");
    ManagerFactory::Register<LogicDataManager>("CorvaGame.LogicDataManager");
    RegisterArchiveServices();
    RegisterMessageBoxServices();
    RegisterLoginServices();
    // The network manager registers the module handlers, the global one among them, when it starts.
    RegisterNetServices();
    RegisterScriptServices();
    RegisterWorldServices();
    RegisterRoleServices();
    RegisterFightServices();
    RegisterMovieServices();
    RegisterSettingsServices();
    RegisterChatServices();
    RegisterItemServices();
    RegisterGuardServices();
    RegisterFunctionOpenServices();
    RegisterSkillServices();
    RegisterTeamServices();
    RegisterMailServices();
    RegisterMarriageServices();
    // The joins only store callbacks, which look up their managers when called. Their place among
    // the registrations therefore does not depend on those managers being ready.
    JoinMarriageAndTeam();
    JoinTeamAndGuards();
    JoinChatSettingsAndOverlay();
    JoinChatAndItems();
    RegisterEnhanceServices();
    RegisterPetServices();
    RegisterQuestServices();
    RegisterShopServices();
    RegisterCommerceServices();
    RegisterStallServices();
    RegisterTradeServices();
    RegisterPaymentServices();
    RegisterGuildServices();
    RegisterActivityServices();
    RegisterExamServices();
    RegisterLadderServices();
    RegisterPVPServices();
    RegisterRankServices();
    RegisterFriendServices();
    RegisterRecordServices();
    RegisterAnalyticsPlugins();
    RegisterSmallSevenPlugin();
    InstallSmallSevenBridge();
    RegisterAggregatorSDKPlugin();
    RegisterChannelServices();
    RegisterBugReporter();
    RegisterChannelBridgePlugins();
    LauncherMaskBack::InstallTemplate();
}

} // namespace CorvaGame
