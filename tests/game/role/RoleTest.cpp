// The role object: elements by type in their order, the internal bus, the loading signal, name lookups
// and the element tick.

#include "tests/game/role/RoleTestSupport.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleWeapon.h"
#include "platform/engine/Time.h"

#include <functional>

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleEleInternalMessage;
using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleElement;

// The element classes in the order the role names them, each by the name Ele resolves.
std::string ElementNames(const Role& role)
{
    // An element whose class is not in this table, such as the tests' own Recorder, comes out as
    // "?", so an unexpected element shows up in the compared string instead of being skipped.
    static const char* const kNames[] = {
        "RoleAttribute",  "RoleFight",     "RoleEvent", "RoleData",        "RoleModel",
        "RoleController", "RoleAnimation", "RoleName",  "RolePathfinding", "RoleSceneCollider",
        "RoleWeapon",     "RoleCamera",    "RoleMoveTo"};
    std::string names;
    for (const auto& element : role.Elements())
    {
        std::string name = "?";
        for (const char* candidate : kNames)
        {
            // Compares identity, not type: Ele hands back the role's own element, and a name the
            // role lacks gives nullptr, which equals no live element.
            if (role.Ele(candidate) == element.get())
            {
                name = candidate;
            }
        }
        names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

// Records the internal messages it subscribed to, with the name it was given.
class Recorder : public RoleElement
{
public:
    // A recorded line reads tag:number:data, so PlayAnimation, whose number is 2, sent with "12"
    // to the recorder tagged a gives "a:2:12".
    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override
    {
        (*lines).push_back(tag + ":" + std::to_string(static_cast<int>(id)) + ":" + data);
        // Runs after the line is stored, so the line is there even when the callback deletes the
        // role that owns this element.
        if (then)
        {
            then();
        }
    }
    void OnIntervalUpdate() override { ++ticks; }

    // Points at a vector the test owns. It has to be set before the first message arrives, since
    // the handler dereferences it unchecked.
    std::vector<std::string>* lines = nullptr;
    std::string tag;
    int ticks = 0;
    // Run after each message it records.
    std::function<void()> then;
};

TEST_F(RoleTest, EachTypeGetsItsElementsInOrder)
{
    // The run of elements every type shares. RoleAttribute stays out of it because an Actor has
    // RoleFight between RoleAttribute and this run.
    const std::string common =
        "RoleEvent RoleData RoleModel RoleController RoleAnimation RoleName RolePathfinding";
    // The own player differs from another player only by RoleCamera at the end; a Pet goes without
    // RoleWeapon, an Actor without RoleSceneCollider, and Count shows the bare set with no extras.
    const struct
    {
        eRoleType type;
        bool self;
        std::string elements;
    } cases[] = {
        {eRoleType::Player, true, "RoleAttribute " + common + " RoleSceneCollider RoleWeapon RoleCamera"},
        {eRoleType::Player, false, "RoleAttribute " + common + " RoleSceneCollider RoleWeapon"},
        {eRoleType::Npc, false, "RoleAttribute " + common + " RoleSceneCollider RoleWeapon"},
        {eRoleType::Puppet, false, "RoleAttribute " + common + " RoleSceneCollider RoleWeapon"},
        {eRoleType::Pet, false, "RoleAttribute " + common + " RoleSceneCollider"},
        {eRoleType::Actor, false, "RoleAttribute RoleFight " + common + " RoleWeapon"},
        {eRoleType::Count, false, "RoleAttribute " + common},
    };
    for (const auto& c : cases)
    {
        Role::Ptr role = Role::Create(c.type, 7, c.self);
        EXPECT_EQ(ElementNames(*role), c.elements) << static_cast<int>(c.type) << " self " << c.self;
        EXPECT_TRUE(role->IsUsing());
        Role::Delete(role);
    }
}

TEST_F(RoleTest, ClearDeletesTheElementsAndForgetsTheIdentityAndTheBus)
{
    Role::Ptr role = Role::Create(eRoleType::Npc, 3458764513820540929ull, false);
    std::vector<std::string> lines;
    auto* recorder = role->AddElement<Recorder>();
    recorder->lines = &lines;
    recorder->tag = "r";
    role->RegisterInternalMessage(eRoleEleInternalMessage::RoleVisible, recorder);
    role->SetTemplateID(9);
    Role* kept = role.get();
    // A second reference keeps the object alive past Delete, which resets the pointer it is given;
    // without it, kept would dangle in the checks below.
    auto keep = role;

    Role::Delete(role);
    EXPECT_EQ(role, nullptr);
    EXPECT_TRUE(kept->Elements().empty());
    EXPECT_EQ(kept->RoleType(), eRoleType::Count);
    EXPECT_EQ(kept->ID(), 0u);
    EXPECT_EQ(kept->TemplateID(), 0);
    EXPECT_FALSE(kept->IsUsing());
    // The recorder went with the other elements, so a subscription left behind would call into a
    // destroyed object. The empty list shows that the bus was emptied too.
    kept->SendInternalMessage(eRoleEleInternalMessage::RoleVisible, "x");
    EXPECT_TRUE(lines.empty());
}

TEST_F(RoleTest, InternalMessagesReachSubscribersInOrderAndOnlyLiveOnes)
{
    Role::Ptr role = Role::Create(eRoleType::Player, 4294967297ull, false);
    std::vector<std::string> lines;
    auto* first = role->AddElement<Recorder>();
    auto* second = role->AddElement<Recorder>();
    first->lines = second->lines = &lines;
    first->tag = "a";
    second->tag = "b";
    // Subscribed in the reverse of the order they were added, so the expected "b" before "a"
    // proves that delivery follows the subscriptions and not the element list.
    role->RegisterInternalMessage(eRoleEleInternalMessage::PlayAnimation, second);
    role->RegisterInternalMessage(eRoleEleInternalMessage::PlayAnimation, first);
    role->SendInternalMessage(eRoleEleInternalMessage::PlayAnimation, "12");
    EXPECT_EQ(lines, (std::vector<std::string>{"b:2:12", "a:2:12"}));

    lines.clear();
    role->UnRegisterInternalMessage(eRoleEleInternalMessage::PlayAnimation, second);
    role->SendInternalMessage(eRoleEleInternalMessage::PlayAnimation, "13");
    // Neither recorder subscribed to this message, so it must add no line: subscriptions are kept
    // per message id.
    role->SendInternalMessage(eRoleEleInternalMessage::DestroyModel, "");
    EXPECT_EQ(lines, (std::vector<std::string>{"a:2:13"}));

    lines.clear();
    // No UnRegisterInternalMessage comes before this: removing the element has to end its
    // subscription as well.
    role->RemoveElement<Recorder>();
    role->SendInternalMessage(eRoleEleInternalMessage::PlayAnimation, "14");
    EXPECT_TRUE(lines.empty()) << "the removed element stays subscribed";
    Role::Delete(role);
}

// A delivery's handlers may change the subscriptions and delete the role: a subscription removed during
// the delivery is not called, one added waits for the next message, a doubled one runs twice and one
// removal takes one, and a role that a handler deletes calls none of its gone elements and lives until
// the delivery ends.
TEST_F(RoleTest, InternalMessageHandlersMayChangeTheSubscriptionsAndDeleteTheRole)
{
    Role::Ptr role = Role::Create(eRoleType::Player, 4294967297ull, false);
    std::vector<std::string> lines;
    Recorder* a = role->AddElement<Recorder>();
    Recorder* b = role->AddElement<Recorder>();
    Recorder* c = role->AddElement<Recorder>();
    for (auto [recorder, tag] : {std::pair{a, "a"}, std::pair{b, "b"}, std::pair{c, "c"}})
    {
        recorder->lines = &lines;
        recorder->tag = tag;
    }
    constexpr auto kPlay = eRoleEleInternalMessage::PlayAnimation;
    role->RegisterInternalMessage(kPlay, a);
    role->RegisterInternalMessage(kPlay, b);
    role->RegisterInternalMessage(kPlay, c);
    role->RegisterInternalMessage(kPlay, c);
    // The subscriptions start as a, b, c, c. While a handles "1", b is taken out before its turn
    // and a second a goes to the end, so this delivery still runs a, c, c and leaves a, c, c, a.
    a->then = [&]
    {
        role->UnRegisterInternalMessage(kPlay, b);
        role->RegisterInternalMessage(kPlay, a);
    };
    role->SendInternalMessage(kPlay, "1");
    EXPECT_EQ(lines, (std::vector<std::string>{"a:2:1", "c:2:1", "c:2:1"}));

    lines.clear();
    // Without this reset, the next message would change the subscriptions again, and a, now
    // subscribed twice, would do so twice.
    a->then = nullptr;
    role->UnRegisterInternalMessage(kPlay, c);
    role->SendInternalMessage(kPlay, "2");
    // One removal took one of the two c entries, leaving a, c, a; the last a is the one added
    // during the previous delivery.
    EXPECT_EQ(lines, (std::vector<std::string>{"a:2:2", "c:2:2", "a:2:2"}));

    // The first handler deletes the role, which holds the only other reference.
    lines.clear();
    // Good for this one send only: the handler gives up the reference in role, so the object ends
    // with the delivery and host must not be used after it.
    Role* const host = role.get();
    a->then = [&] { Role::Delete(role); };
    host->SendInternalMessage(kPlay, "3");
    // The entries for c and the second a were still to come, but their elements went with the
    // role, so only the first a is recorded.
    EXPECT_EQ(lines, (std::vector<std::string>{"a:2:3"}));
    EXPECT_EQ(role, nullptr);
}

TEST_F(RoleTest, LoadingSignalOnlyAtTheEnds)
{
    Role::Ptr role = Role::Create(eRoleType::Player, 4294967297ull, true);
    std::vector<std::string> lines;
    auto* recorder = role->AddElement<Recorder>();
    recorder->lines = &lines;
    recorder->tag = "r";
    role->RegisterInternalMessage(eRoleEleInternalMessage::Loading, recorder);
    auto* bus = CorvaFramework::Modules::Message();
    // A start is signalled at progress 0 and an end once progress reaches or passes the total, as
    // 120 of 100 shows. Progress in between, such as 30, and below 0 sends nothing.
    const struct
    {
        bool loading;
        int progress;
        int total;
        const char* sent;
    } cases[] = {{true, 30, 100, nullptr},
                 {true, 0, 100, "r:1:True"},
                 {false, 100, 100, "r:1:False"},
                 {false, 120, 100, "r:1:False"},
                 {true, -1, 100, nullptr}};
    for (const auto& c : cases)
    {
        lines.clear();
        bus->SendImmediate(CorvaGame::GM::Loading, c.loading, c.progress, c.total, std::string("map"));
        EXPECT_EQ(lines, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{})
            << c.progress << "/" << c.total;
        // The flag follows each loading message, also those that send no internal signal, such as
        // 30 of 100.
        EXPECT_EQ(role->IsTotalLoading(), c.loading);
    }
    Role::Delete(role);
    lines.clear();
    // The same values as the case that recorded "r:1:True", so the silence here comes from the
    // deletion and not from the progress.
    bus->SendImmediate(CorvaGame::GM::Loading, true, 0, 100, std::string("map"));
    EXPECT_TRUE(lines.empty()) << "a deleted role still listens";
}

TEST_F(RoleTest, ElementsByNameMatchTheExactClass)
{
    Role::Ptr role = Role::Create(eRoleType::Npc, 1, false);
    EXPECT_EQ(role->Ele("RoleData"), role->Data());
    // The name may carry the namespace in front; the class name after it still has to match in
    // full.
    EXPECT_EQ(role->Ele("CorvaGame.RoleAttribute"), role->Attribute());
    EXPECT_EQ(role->Ele("RoleCamera"), nullptr);
    // "Role" begins every element's class name, so a lookup by prefix would wrongly find one here.
    EXPECT_EQ(role->Ele("Role"), nullptr);
    EXPECT_EQ(role->Ele(""), nullptr);
    EXPECT_EQ(role->Camera(), nullptr);
    EXPECT_NE(role->Weapon(), nullptr);
    role->RemoveElement<CorvaGame::RoleWeapon>();
    EXPECT_EQ(role->Weapon(), nullptr);
    // The weapon is already gone, so this removal finds nothing and has to leave the role usable
    // for the Delete that follows.
    role->RemoveElement<CorvaGame::RoleWeapon>();
    Role::Delete(role);
}

TEST_F(RoleTest, IntervalTickDropsTheRemainder)
{
    Role::Ptr role = Role::Create(eRoleType::Count, 1, false);
    auto* recorder = role->AddElement<Recorder>();
    recorder->SetUpdateMode(RoleElement::UpdateType::Interval);
    // One frame has to pass first, because the interval below is derived from the last frame's
    // unscaled time.
    Step();
    // Just under three frames: each tick starts the count again from 0.
    recorder->SetIntervalUpdateTime(Platform::Engine::Time::UnscaledDeltaTime() * 1.5f);
    for (int i = 0; i < 6; ++i)
    {
        Step();
        role->Update();
    }
    // With an interval of 1.5 frames, the count reaches 2 on every second update and restarts at
    // 0, so ticks fall on frames 2, 4 and 6. Carrying the half frame over would give 4 ticks.
    EXPECT_EQ(recorder->ticks, 3);
    // A negative frame count is raised to 1 and reads back as such.
    recorder->SetIntervalUpdateFrame(-4);
    EXPECT_EQ(recorder->IntervalUpdateFrame(), 1);
    Role::Delete(role);
}

TEST_F(RoleTest, IntervalTimeRunUpSurvivesAPauseInModeNot)
{
    Role::Ptr role = Role::Create(eRoleType::Count, 1, false);
    auto* recorder = role->AddElement<Recorder>();
    recorder->SetUpdateMode(RoleElement::UpdateType::Interval);
    Step();
    // Due after the third frame's time has run up.
    recorder->SetIntervalUpdateTime(Platform::Engine::Time::UnscaledDeltaTime() * 2.5f);
    // Time advances before each update, so Update counts the frame just stepped.
    const auto frames = [&](int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Step();
            role->Update();
        }
    };
    frames(2);
    recorder->SetUpdateMode(RoleElement::UpdateType::Not);
    frames(5);
    EXPECT_EQ(recorder->ticks, 0);
    // The run-up stands at 2 of the 2.5 frames needed. One more makes 3 and ticks; had the pause
    // cleared it, the count would be 1 and nothing would tick.
    recorder->SetUpdateMode(RoleElement::UpdateType::Interval);
    frames(1);
    EXPECT_EQ(recorder->ticks, 1) << "the two frames before the pause count, the paused ones do not";
    Role::Delete(role);
}

TEST_F(RoleTest, ActorKeepsModelsLongOnlyOnTheOwnSide)
{
    Role::Ptr self = Role::Create(eRoleType::Player, 1, true);
    Role::Ptr actor = Role::Create(eRoleType::Actor, 2, false);
    Role::Ptr npc = Role::Create(eRoleType::Npc, 3, false);
    EXPECT_TRUE(self->ModelCacheTimeLong());
    EXPECT_FALSE(npc->ModelCacheTimeLong());
    EXPECT_FALSE(actor->ModelCacheTimeLong()) << "no fighter record";
    // The positions sit at the edges of the own side: 1 and 55 belong to it, while 56 and 0, which
    // is below the first position, do not.
    for (const auto& [site, ours] : {std::pair{1, true}, {55, true}, {56, false}, {101, false}, {0, false}})
    {
        auto record = std::make_shared<CorvaGame::FighterInfo>();
        record->pos = static_cast<uint16_t>(site);
        actor->Fight()->SetFighterInfo(record);
        EXPECT_EQ(actor->ModelCacheTimeLong(), ours) << site;
    }
    // Goes through pointers so that Delete resets the test's own variables; a list of the Ptr
    // values would hold copies, and those keep the roles alive.
    for (Role::Ptr* role : {&self, &actor, &npc})
    {
        Role::Delete(*role);
    }
}

TEST_F(RoleTest, PuppetCopiesTheSourceAndOthersDoNot)
{
    // The registry owns this role and TearDown deletes it, while the two made with Role::Create
    // below are deleted by the test itself.
    Role* self = registry.Add(eRoleType::Player, 4294967297ull, true);
    self->SetTemplateID(1);
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_level, 30);
    self->Data()->SetNickName("Sample");
    Role::Ptr puppet = Role::Create(eRoleType::Puppet, 1001, false);
    Role::Ptr npc = Role::Create(eRoleType::Npc, 1002, false);
    // Copy on a role that is no puppet changes nothing: template and level stay 0 although the
    // source has 1 and 30.
    npc->Copy(*self);
    EXPECT_EQ(npc->TemplateID(), 0);
    EXPECT_EQ(npc->Attribute()->Get(CorvaGame::Logic_define::role_attr::role_level), 0);
    puppet->Copy(*self);
    EXPECT_EQ(puppet->TemplateID(), 1);
    EXPECT_EQ(puppet->Attribute()->Get(CorvaGame::Logic_define::role_attr::role_level), 30);
    EXPECT_EQ(puppet->Data()->NickName(), "Sample");
    Role::Delete(puppet);
    Role::Delete(npc);
}

} // namespace
} // namespace CorvaTest
