// The order in which a role's frame update ticks its elements: the order of the element list, with the
// elements of mode Not left out, while ticks switch modes, add elements and remove them; and the role
// manager's frame update when a role is deleted from within its own update.

#include "tests/game/role/RoleTestSupport.h"

#include "game/role/core/RoleController.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/core/RoleWeapon.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleElement;
using Mode = RoleElement::UpdateType;

// Appended behind a real role's elements: writes its letter on each tick of any mode, then runs what
// the case gives it for that tick. Each letter is a class of its own, so RemoveElement finds it.
template <char Letter> class Probe : public RoleElement
{
public:
    void OnUpdate() override { Ticked(); }
    void OnFrameUpdate() override { Ticked(); }
    void OnIntervalUpdate() override { Ticked(); }

    // Marks the probe's every-frame tick as having nothing to do, or clears the mark.
    void Rest(bool idle) { SetUpdateIdle(idle); }
    // The same for its every-n-th-frame tick.
    void RestFrames(bool idle) { SetFrameUpdateIdle(idle); }

    std::string* log = nullptr;
    std::function<void()> onTick;

private:
    void Ticked()
    {
        *log += Letter;
        if (onTick)
        {
            // Once: the case's change happens in the first frame only.
            std::function<void()> run = std::move(onTick);
            onTick = nullptr;
            run();
        }
    }
};

// Born ticking: its constructor sets its mode, before the role holds it.
class Newcomer : public RoleElement
{
public:
    Newcomer() { SetUpdateMode(Mode::Normal); }
    void OnUpdate() override { *log += 'N'; }
    std::string* log = nullptr;
};

class RoleTickOrderTest : public RoleTest
{
public:
    // Public: the cases' changes reach the probes through the fixture.
    // An NPC with its own elements, then the probes A B C D E in that order and the given modes.
    void Build(const std::array<Mode, 5>& modes)
    {
        role = registry.Add(eRoleType::Npc, 0x3000000000000001ull);
        a = Add<'A'>(modes[0]);
        b = Add<'B'>(modes[1]);
        c = Add<'C'>(modes[2]);
        d = Add<'D'>(modes[3]);
        e = Add<'E'>(modes[4]);
    }

    template <char Letter> Probe<Letter>* Add(Mode mode)
    {
        auto* probe = role->AddElement<Probe<Letter>>();
        probe->log = &log;
        probe->SetUpdateMode(mode);
        // Every tick of an interval probe is due.
        probe->SetIntervalUpdateTime(0.0f);
        return probe;
    }

    // The letters of one frame's update.
    std::string Frame()
    {
        log.clear();
        Step();
        role->Update();
        return log;
    }

    // What a change made before the first frame does: the letters of that frame and of the next.
    struct TickCase
    {
        const char* what;
        std::function<void(RoleTickOrderTest&)> change;
        std::string first;
        std::string next;
    };
    void Run(const std::array<Mode, 5>& modes, std::span<const TickCase> cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            Build(modes);
            c.change(*this);
            EXPECT_EQ(Frame(), c.first);
            EXPECT_EQ(Frame(), c.next);
            Role::Delete(registry.roles.at(role->ID()));
            registry.roles.clear();
        }
    }

    Role* role = nullptr;
    std::string log;
    Probe<'A'>* a = nullptr;
    Probe<'B'>* b = nullptr;
    Probe<'C'>* c = nullptr;
    Probe<'D'>* d = nullptr;
    Probe<'E'>* e = nullptr;
};

TEST_F(RoleTickOrderTest, ElementsTickInListOrderWhateverTheirModeAndModeNotIsLeftOut)
{
    Build({Mode::Interval, Mode::Not, Mode::Frame, Mode::Normal, Mode::Interval});
    EXPECT_EQ(Frame(), "ACDE");
    d->SetUpdateMode(Mode::Not);
    b->SetUpdateMode(Mode::Frame);
    EXPECT_EQ(Frame(), "ABCE");
    b->SetUpdateMode(Mode::Normal);
    d->SetUpdateMode(Mode::Interval);
    EXPECT_EQ(Frame(), "ABCDE");
}

// What a tick of one probe changes, and the letters of that frame and of the next.
TEST_F(RoleTickOrderTest, ChangesMadeDuringATickTakeEffectAsTheyWouldWalkingTheWholeList)
{
    const TickCase cases[] = {
        {"a later element switched on ticks in the same frame",
         [](RoleTickOrderTest& t) { t.c->onTick = [&t] { t.d->SetUpdateMode(Mode::Normal); }; }, "ABCDE",
         "ABCDE"},
        {"an earlier element switched on waits for the next frame",
         [](RoleTickOrderTest& t) { t.e->onTick = [&t] { t.d->SetUpdateMode(Mode::Frame); }; }, "ABCE",
         "ABCDE"},
        {"a later element switched off does not tick",
         [](RoleTickOrderTest& t) { t.a->onTick = [&t] { t.c->SetUpdateMode(Mode::Not); }; }, "ABE", "ABE"},
        {"an element switching itself off ticks no more",
         [](RoleTickOrderTest& t) { t.b->onTick = [&t] { t.b->SetUpdateMode(Mode::Not); }; }, "ABCE", "ACE"},
        {"an element switching itself to another mode keeps its place",
         [](RoleTickOrderTest& t) { t.b->onTick = [&t] { t.b->SetUpdateMode(Mode::Frame); }; }, "ABCE",
         "ABCE"},
        {"a later element removed does not tick",
         [](RoleTickOrderTest& t) { t.a->onTick = [&t] { t.role->RemoveElement<Probe<'C'>>(); }; }, "ABE",
         "ABE"},
        // A removal at or before the current place moves every later element down one place, so the
        // element right after the current one is passed over in that frame.
        {"an element removing itself passes over the next",
         [](RoleTickOrderTest& t) { t.b->onTick = [&t] { t.role->RemoveElement<Probe<'B'>>(); }; }, "ABE",
         "ACE"},
        {"an element removing an earlier one passes over the next",
         [](RoleTickOrderTest& t) { t.b->onTick = [&t] { t.role->RemoveElement<Probe<'A'>>(); }; }, "ABE",
         "BCE"},
        {"removing an earlier element of the role's own passes over the next",
         [](RoleTickOrderTest& t) { t.b->onTick = [&t] { t.role->RemoveElement<CorvaGame::RoleWeapon>(); }; },
         "ABE", "ABCE"},
        {"an element added with a ticking mode ticks in the same frame, last",
         [](RoleTickOrderTest& t)
         {
             t.a->onTick = [&t]
             {
                 auto* added = t.role->AddElement<Newcomer>();
                 added->log = &t.log;
             };
         },
         "ABCEN", "ABCEN"},
        {"an element added without a mode and then switched on ticks in the same frame",
         [](RoleTickOrderTest& t)
         {
             t.a->onTick = [&t]
             {
                 auto* added = t.role->AddElement<Probe<'F'>>();
                 added->log = &t.log;
                 added->SetUpdateMode(Mode::Normal);
             };
         },
         "ABCEF", "ABCEF"},
    };
    Run({Mode::Normal, Mode::Interval, Mode::Frame, Mode::Not, Mode::Normal}, cases);
}

TEST_F(RoleTickOrderTest, AClearedElementAndAClearedRoleTickNoMore)
{
    Build({Mode::Normal, Mode::Normal, Mode::Normal, Mode::Normal, Mode::Normal});
    b->Clear();
    EXPECT_EQ(Frame(), "ACDE");
    // The role cleared from within a tick: nothing after it ticks.
    c->onTick = [this] { role->Clear(); };
    EXPECT_EQ(Frame(), "AC");
    EXPECT_EQ(Frame(), "");
}

// An element that marks itself idle is passed over; whatever wakes it brings it back in its place, in
// the frame a tick at that place still comes.
TEST_F(RoleTickOrderTest, AnIdleElementIsPassedOverAndWakesInItsPlace)
{
    const TickCase cases[] = {
        {"an idle element does not tick", [](RoleTickOrderTest& t) { t.c->Rest(true); }, "ABE", "ABE"},
        {"an element going idle in its tick ticks no more",
         [](RoleTickOrderTest& t) { t.b->onTick = [&t] { t.b->Rest(true); }; }, "ABCE", "ACE"},
        {"an idle element woken by an earlier one ticks in the same frame",
         [](RoleTickOrderTest& t)
         {
             t.c->Rest(true);
             t.a->onTick = [&t] { t.c->Rest(false); };
         },
         "ABCE", "ABCE"},
        {"an idle element woken by a later one ticks from the next frame",
         [](RoleTickOrderTest& t)
         {
             t.c->Rest(true);
             t.e->onTick = [&t] { t.c->Rest(false); };
         },
         "ABE", "ABCE"},
        {"an idle element ticks in a mode other than every frame",
         [](RoleTickOrderTest& t)
         {
             t.c->SetUpdateMode(Mode::Frame);
             t.c->Rest(true);
         },
         "ABCE", "ABCE"},
        {"removing an earlier element keeps an idle one idle",
         [](RoleTickOrderTest& t)
         {
             t.c->Rest(true);
             t.a->onTick = [&t] { t.role->RemoveElement<Probe<'A'>>(); };
         },
         "AE", "BE"},
    };
    Run({Mode::Normal, Mode::Normal, Mode::Normal, Mode::Not, Mode::Normal}, cases);
}

// The rest of the every-n-th-frame mode follows the same rules, and marks only that mode.
TEST_F(RoleTickOrderTest, AnElementRestingItsFrameTicksIsPassedOverAndWakesInItsPlace)
{
    const TickCase cases[] = {
        {"a resting frame element does not tick", [](RoleTickOrderTest& t) { t.c->RestFrames(true); }, "ABE",
         "ABE"},
        {"woken by an earlier one it ticks in the same frame",
         [](RoleTickOrderTest& t)
         {
             t.c->RestFrames(true);
             t.a->onTick = [&t] { t.c->RestFrames(false); };
         },
         "ABCE", "ABCE"},
        {"woken by a later one it ticks from the next frame",
         [](RoleTickOrderTest& t)
         {
             t.c->RestFrames(true);
             t.e->onTick = [&t] { t.c->RestFrames(false); };
         },
         "ABE", "ABCE"},
        {"resting in its own tick it ticks no more",
         [](RoleTickOrderTest& t) { t.c->onTick = [&t] { t.c->RestFrames(true); }; }, "ABCE", "ABE"},
        {"the mark leaves every-frame ticks alone",
         [](RoleTickOrderTest& t)
         {
             t.c->RestFrames(true);
             t.c->SetUpdateMode(Mode::Normal);
         },
         "ABCE", "ABCE"},
        {"the every-frame mark leaves frame ticks alone, the frame mark rests them",
         [](RoleTickOrderTest& t)
         {
             t.b->RestFrames(true);
             t.c->Rest(true);
             t.a->onTick = [&t] { t.b->SetUpdateMode(Mode::Frame); };
         },
         "ACE", "ACE"},
    };
    Run({Mode::Normal, Mode::Normal, Mode::Frame, Mode::Not, Mode::Normal}, cases);
}

// The real controller and path finder of a standing NPC, each writing its letter when its update is
// called, between probes.
class LoggingController : public CorvaGame::RoleController
{
public:
    void OnUpdate() override
    {
        *log += 'C';
        RoleController::OnUpdate();
    }
    std::string* log = nullptr;
};

class LoggingPathfinding : public CorvaGame::RolePathfinding
{
public:
    void OnUpdate() override
    {
        *log += 'P';
        RolePathfinding::OnUpdate();
    }
    std::string* log = nullptr;
};

class RoleRestTest : public RoleTickOrderTest
{
public:
    // A, the controller, B, the path finder, E; the first frame finds both with nothing to do.
    void BuildStanding()
    {
        role = registry.Add(eRoleType::Npc, 0x3000000000000002ull);
        role->RemoveElement<CorvaGame::RoleController>();
        role->RemoveElement<CorvaGame::RolePathfinding>();
        a = Add<'A'>(Mode::Normal);
        controller = role->AddElement<LoggingController>();
        controller->log = &log;
        b = Add<'B'>(Mode::Normal);
        pathfinding = role->AddElement<LoggingPathfinding>();
        pathfinding->log = &log;
        e = Add<'E'>(Mode::Normal);
        EXPECT_EQ(Frame(), "ACBPE");
        EXPECT_EQ(Frame(), "ABE") << "standing, both rest";
    }

    void Walk() { controller->Walk(5, 6); }

    LoggingController* controller = nullptr;
    LoggingPathfinding* pathfinding = nullptr;
};

// A walk or a path wakes what it gives work, which then ticks in its place: in the same frame when it
// comes before that place, else from the next frame on. A controller that ticks before the path finder
// has moved once finds the walk not under way yet and stands the role again, and so rests from the next
// frame; one that first ticks after it keeps walking.
TEST_F(RoleRestTest, AStandingRoleRestsAndAWalkOrAPathWakesItInTheFrameOrder)
{
    const struct
    {
        const char* what;
        std::function<void(RoleRestTest&)> change;
        std::string first;
        std::string next;
    } cases[] = {
        {"a walk between frames wakes the controller and the path finder", [](RoleRestTest& t) { t.Walk(); },
         "ACBPE", "ABPE"},
        {"a path given to the path finder wakes it alone",
         [](RoleRestTest& t) { t.pathfinding->SetFollowMove(0x3000000000000009ull); }, "ABPE", "ABPE"},
        {"a walk from an element before both ticks both in that frame",
         [](RoleRestTest& t) { t.a->onTick = [&t] { t.Walk(); }; }, "ACBPE", "ABPE"},
        {"a walk from an element between them ticks the path finder in that frame",
         [](RoleRestTest& t) { t.b->onTick = [&t] { t.Walk(); }; }, "ABPE", "ACBPE"},
        {"a walk from an element after both ticks both from the next frame",
         [](RoleRestTest& t) { t.e->onTick = [&t] { t.Walk(); }; }, "ABE", "ACBPE"},
        {"a state change made on the machine itself wakes the controller",
         [](RoleRestTest& t) { t.controller->FSM().Transition(CorvaGame::eRoleState::Walk); }, "ACBE",
         "ACBE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BuildStanding();
        c.change(*this);
        EXPECT_EQ(Frame(), c.first);
        EXPECT_EQ(Frame(), c.next);
        Role::Delete(registry.roles.at(role->ID()));
        registry.roles.clear();
    }
}

// The role manager's frame update walks its registry by place: a role deleted from within its own update
// finishes that update safely, and the registry moving down a place passes over the next role once.
class RoleManagerTickTest : public EngineTest
{
protected:
    void SetUp() override
    {
        modules = std::make_unique<StartedKernelModules>(harness);
        roles = std::make_unique<CorvaGame::RoleManager>();
        roles->Initialization();
    }
    void TearDown() override
    {
        roles->Release();
        roles.reset();
        CorvaGame::RoleNeighbours::Current() = {};
        modules.reset();
        EngineTest::TearDown();
    }

    template <char Letter> Probe<Letter>* ProbeOn(uint64_t guid)
    {
        Role* role = roles->CreateRole(eRoleType::Npc, guid);
        auto* probe = role->AddElement<Probe<Letter>>();
        probe->log = &log;
        probe->SetUpdateMode(Mode::Normal);
        return probe;
    }

    std::unique_ptr<StartedKernelModules> modules;
    std::unique_ptr<CorvaGame::RoleManager> roles;
    std::string log;
};

TEST_F(RoleManagerTickTest, ARoleDeletedInItsOwnUpdateEndsItAndTheNextRoleWaitsAFrame)
{
    ProbeOn<'A'>(11);
    Probe<'B'>* b = ProbeOn<'B'>(12);
    ProbeOn<'C'>(13);
    // B's role goes, and with it the probe, while the probe's tick runs; the role stays alive until its
    // update returns, and C, moved into B's place, updates from the next frame on.
    b->onTick = [this] { roles->DeleteRole(12); };
    roles->Update();
    EXPECT_EQ(log, "AB");
    EXPECT_FALSE(roles->HasRole(12));
    log.clear();
    roles->Update();
    EXPECT_EQ(log, "AC");
}

} // namespace
} // namespace CorvaTest
