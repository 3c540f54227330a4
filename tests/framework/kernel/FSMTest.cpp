/*
 * Drives a state machine keyed by enumerations and compares two records: a shared journal that the
 * test states write from their hooks, and the error lines caught by a log capture. Adding a state
 * initialises it, which fills its transition table; the first state is then entered by hand, and
 * keys sent to the machine produce exit, enter or refresh entries whose exact order is checked.
 * The later tests swap the machine's state while that state is updating, and check how log lines
 * name classes and enumeration values, both through text specialisations and through run-time
 * registration.
 */
#include "framework/kernel/FSMSystem.h"
#include "framework/message/MessageParams.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/fixtures/CDebugCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{

// The members from 0 on index the name table further down, so a new one needs its name at the same
// position and a wider bound there. None lies outside the table on purpose of its value, -1.
enum class TestKey
{
    None = -1,
    ToFirst = 0,
    ToSecond = 1,
    ToThird = 2,
    Stay = 3,
};

// Numbered from 0 without gaps for the same table lookup as the keys. None falls outside it and so
// shows up in the journal as "-1".
enum class TestId
{
    None = -1,
    First = 0,
    Second = 1,
    Third = 2,
};

// Named through the type registry only.
enum class DoorKey
{
    None = -1,
    Open = 0,
    Close = 1,
};

enum class DoorId
{
    None = -1,
    Opened = 0,
    Closed = 1,
};

// Used for its type name alone. It stands outside the anonymous namespace, so its full name has
// just the one namespace in front.
struct Hinge
{
};

} // namespace CorvaTest

namespace CorvaFramework
{
// The specialisation has to come before any use that would instantiate the template for this type,
// so it stays above the test states. Values outside 0 to 3 are written as their number: ToThird
// (2) gives "ToThird", None gives "-1".
template <> std::string EnumText<CorvaTest::TestKey>::Name(CorvaTest::TestKey value)
{
    static const char* names[] = {"ToFirst", "ToSecond", "ToThird", "Stay"};
    const int index = static_cast<int>(value);
    return index >= 0 && index < 4 ? names[index] : std::to_string(index);
}
template <> std::string EnumText<CorvaTest::TestId>::Name(CorvaTest::TestId value)
{
    static const char* names[] = {"First", "Second", "Third"};
    const int index = static_cast<int>(value);
    // The range test runs before the table is read, so None (-1) never becomes an index; the 3
    // must follow the length of the table.
    return index >= 0 && index < 3 ? names[index] : std::to_string(index);
}
} // namespace CorvaFramework

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using testing::ElementsAre;

// Fixes the two invalid values, so that a machine can be a default-constructed member or local.
class TestFSM : public FSMSystem<TestKey, TestId>
{
public:
    TestFSM() : FSMSystem(TestKey::None, TestId::None) {}
};

// One row of a state's table: receiving the key leads to the state with this id.
struct Transition
{
    TestKey key;
    TestId id;
};

// Writes every hook into a shared journal, with the running flag and the machine's id where they matter.
class TestState : public FSMState<TestKey, TestId>
{
public:
    TestState(TestId id, std::vector<Transition> transitions, std::vector<std::string>& journal)
        : m_Id(id), m_Setup(std::move(transitions)), m_Journal(journal)
    {
    }

    // A row that uses either of these values is refused with an error line when it is added, and
    // the rest of the table is still filled.
    TestKey Invalid_Transition() const override { return TestKey::None; }
    TestId Invalid_State() const override { return TestId::None; }
    TestId ID() const override { return m_Id; }

    // Runs when the machine accepts the state, so a rejected duplicate writes no "init". Rows go
    // in one by one in the given order, which decides a repeated key: the first row stays and the
    // later one is reported.
    void OnInitialization() override
    {
        Note("init");
        for (const Transition& t : m_Setup)
        {
            AddTransition(t.key, t.id);
        }
    }
    void OnUpdate() override { Note("update"); }
    void Refresh() override { Note("refresh"); }

protected:
    // Reads the running flag and the machine's id at the moment of the call, so the journal shows
    // what was already switched when the hook ran. An entry without " running" means the flag was
    // still false.
    void OnEnter(TestId last) override
    {
        Note("enter from " + EnumText<TestId>::Name(last) + (IsRunning() ? " running" : "") + " id " +
             EnumText<TestId>::Name(FSM()->CurrentStateID()));
    }
    void OnExit() override
    {
        Note(std::string("exit") + (IsRunning() ? " running" : "") + " id " +
             EnumText<TestId>::Name(FSM()->CurrentStateID()));
    }

private:
    // Puts the state's own id in front, which may differ from the machine's id at the end of the
    // entry: "First exit id Second" is First leaving while the machine already says Second.
    void Note(const std::string& what) { m_Journal.push_back(EnumText<TestId>::Name(m_Id) + " " + what); }

    TestId m_Id;
    std::vector<Transition> m_Setup;
    // A reference, so the vector has to outlive every state that writes to it.
    std::vector<std::string>& m_Journal;
};

// Differs from its base in type only, which is enough for a typed lookup to tell them apart.
class OtherState : public TestState
{
    using TestState::TestState;
};

// Compared as exact text, spaces around the colon included; a changed log format in either class
// shows up in the tests that use these.
const std::string kMachinePrefix = "[FSMSystem_CorvaTest.TestKey_CorvaTest.TestId] : ";
const std::string kStatePrefix = "[FSMState_CorvaTest.TestKey_CorvaTest.TestId] : ";

class FSMTest : public testing::Test
{
protected:
    // Every state made here writes to the fixture's one journal, so the order of hooks across
    // different states can be compared.
    std::shared_ptr<TestState> Make(TestId id, std::vector<Transition> transitions = {})
    {
        return std::make_shared<TestState>(id, std::move(transitions), journal);
    }
    // First <-> Second, First -> Third; every state maps Stay to itself.
    void AddThree()
    {
        // The first state added becomes the current one, so First has to lead; the tests take it
        // as their starting point.
        machine.AddState(Make(TestId::First, {{TestKey::ToSecond, TestId::Second},
                                              {TestKey::ToThird, TestId::Third},
                                              {TestKey::Stay, TestId::First}}));
        machine.AddState(Make(TestId::Second, {{TestKey::ToFirst, TestId::First}}));
        machine.AddState(Make(TestId::Third, {{TestKey::ToFirst, TestId::First}}));
        // Drops the three "init" entries, so that a test sees only what happens after the set-up.
        journal.clear();
    }

    // Members are destroyed in reverse order: the machine goes first, while the journal its states
    // refer to still exists, and the log capture goes last.
    CDebugCapture log;
    std::vector<std::string> journal;
    TestFSM machine;
};

TEST_F(FSMTest, StartsWithTheDerivedInvalidIdAndTheFirstStateCurrentButNotEntered)
{
    EXPECT_EQ(machine.CurrentStateID(), TestId::None);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    AddThree();
    EXPECT_EQ(machine.CurrentStateID(), TestId::First);
    EXPECT_FALSE(machine.CurrentState()->IsRunning());
    // The state is current but not running, so this update does not reach it. The same call after
    // Enter writes "First update".
    machine.Update();
    EXPECT_TRUE(journal.empty());
    machine.CurrentState()->Enter(TestId::None);
    machine.Update();
    EXPECT_THAT(journal, ElementsAre("First enter from -1 id First", "First update"));
}

TEST_F(FSMTest, ATransitionExitsWithTheTargetIdSetThenEntersTheTargetWithTheLastId)
{
    AddThree();
    machine.CurrentState()->Enter(TestId::None);
    journal.clear();
    machine.Transition(TestKey::ToSecond);
    // The machine's id is switched before the exit hook, hence "id Second" in First's own entry.
    // Neither entry says " running": the flag is cleared before the exit hook and set only after
    // the enter hook.
    EXPECT_THAT(journal, ElementsAre("First exit id Second", "Second enter from First id Second"));
    EXPECT_EQ(machine.CurrentStateID(), TestId::Second);
    EXPECT_TRUE(machine.CurrentState()->IsRunning());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FSMTest, AKeyLeadingToTheCurrentStateRefreshesIt)
{
    AddThree();
    machine.CurrentState()->Enter(TestId::None);
    journal.clear();
    // First maps Stay to First. Instead of an exit and a new entry there is a single refresh, and
    // the state stays running throughout.
    machine.Transition(TestKey::Stay);
    EXPECT_THAT(journal, ElementsAre("First refresh"));
    EXPECT_EQ(machine.CurrentStateID(), TestId::First);
    EXPECT_TRUE(machine.CurrentState()->IsRunning());
}

TEST_F(FSMTest, AnUnmappedKeyIsReportedOnlyOnceASecondStateWasAdded)
{
    machine.AddState(Make(TestId::First));
    // With a single state in the machine the unmapped key is dropped without a line. The same key
    // after the second AddState is an error.
    machine.Transition(TestKey::ToThird);
    EXPECT_TRUE(log.Errors().empty());
    machine.AddState(Make(TestId::Second));
    machine.Transition(TestKey::ToThird);
    // The state is named by its class, not its id, and the trailing space belongs to the text.
    EXPECT_THAT(log.Errors(), ElementsAre("Impossible conversion Transition:  TestState    ToThird "));
    EXPECT_EQ(machine.CurrentStateID(), TestId::First);
}

TEST_F(FSMTest, AMappedIdWithoutAStateKeepsTheCurrentStateAndItsId)
{
    AddThree();
    machine.CurrentState()->Enter(TestId::None);
    // First keeps its row from ToThird to Third, so the key is still mapped; what fails is finding
    // the state it leads to.
    machine.RemoveState(TestId::Third);
    journal.clear();
    machine.Transition(TestKey::ToThird);
    // Here the machine's prefix stands where the line for an unmapped key has the state's class
    // name.
    EXPECT_THAT(log.Errors(),
                ElementsAre("Impossible conversion Transition:  " + kMachinePrefix + ".ToThird "));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(machine.CurrentStateID(), TestId::First);
    EXPECT_TRUE(machine.CurrentState()->IsRunning());
    // The next transition passes the real last id on.
    machine.Transition(TestKey::ToSecond);
    EXPECT_THAT(journal, ElementsAre("First exit id Second", "Second enter from First id Second"));
}

TEST_F(FSMTest, RemovingTheCurrentStateLeavesItCurrentAndRunningUntilTheNextTransition)
{
    AddThree();
    machine.CurrentState()->Enter(TestId::None);
    // Removal takes the state out of the table but not out of its role as current state. It keeps
    // running and still gets its exit hook when the next transition leaves it.
    machine.RemoveState(TestId::First);
    EXPECT_EQ(machine.CurrentStateID(), TestId::First);
    ASSERT_NE(machine.CurrentState(), nullptr);
    EXPECT_TRUE(machine.CurrentState()->IsRunning());
    journal.clear();
    machine.Transition(TestKey::ToSecond);
    EXPECT_THAT(journal, ElementsAre("First exit id Second", "Second enter from First id Second"));
    // First left the table with the earlier removal, so a second one finds no entry and is
    // reported.
    machine.RemoveState(TestId::First);
    EXPECT_THAT(log.Errors(),
                ElementsAre(kMachinePrefix + "Trying to remove the [state : First] of non existence"));
}

TEST_F(FSMTest, ClearWhileRunningKeepsTheOldStateUpdatingUntilAStateIsAddedAgain)
{
    AddThree();
    machine.CurrentState()->Enter(TestId::None);
    auto* before = machine.CurrentState();
    // Empties the table and sets the id to None but keeps the pointer to the current state, so id
    // and state disagree until a state is added.
    machine.Clear();
    EXPECT_EQ(machine.CurrentStateID(), TestId::None);
    EXPECT_EQ(machine.CurrentState(), before);
    journal.clear();
    machine.Update();
    EXPECT_THAT(journal, ElementsAre("First update"));
    // The old state still maps ToSecond to Second, but the emptied table holds no Second, so the
    // machine reports the key and changes nothing.
    machine.Transition(TestKey::ToSecond);
    EXPECT_THAT(log.Errors(),
                ElementsAre("Impossible conversion Transition:  " + kMachinePrefix + ".ToSecond "));
    // The table is empty again: the added state becomes current without the old one being exited.
    journal.clear();
    machine.AddState(Make(TestId::Third));
    EXPECT_THAT(journal, ElementsAre("Third init")); // no exit of the old state
    EXPECT_EQ(machine.CurrentStateID(), TestId::Third);
}

TEST_F(FSMTest, MisuseIsLoggedAndIgnored)
{
    machine.AddState(nullptr);
    // Four rows, one stored: the first has an invalid key, the second an invalid target, the third
    // is kept, and the fourth repeats the third's key.
    machine.AddState(Make(TestId::First, {{TestKey::None, TestId::Second},
                                          {TestKey::ToSecond, TestId::None},
                                          {TestKey::ToSecond, TestId::Second},
                                          {TestKey::ToSecond, TestId::Third}}));
    journal.clear();
    machine.AddState(Make(TestId::First));
    EXPECT_TRUE(journal.empty()) << "a rejected duplicate is never initialised";
    machine.Transition(TestKey::None);
    // Removing a key that was never mapped gives two lines, one about the transition list and one
    // about non existence. Removing None gives only the invalid-key line.
    machine.CurrentState()->RemoveTransition(TestKey::ToThird);
    machine.CurrentState()->RemoveTransition(TestKey::None);
    // Lines are in call order, so this list reads as a trace of the calls above; moving a call
    // means moving its line.
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            kMachinePrefix + "Add state is null", kStatePrefix + "Invalid_Transition",
            kStatePrefix + "Invalid_State", kStatePrefix + "Transition ToSecond already exist",
            kMachinePrefix + "State First already exist", kMachinePrefix + "Invalid_Transition",
            "FSMState ERROR: Transition ToThird passed to First  was not on the state's transition list",
            kStatePrefix + "Trying to remove the [Transition : ToThird , First] of non existence",
            kStatePrefix + "Invalid_Transition"));
    // The first mapping of a key is kept.
    EXPECT_EQ(machine.CurrentState()->GetStateToTheTransition(TestKey::ToSecond), TestId::Second);
}

TEST_F(FSMTest, TypedLookupsAnswerNoneForAnUnknownIdAndFailForAnotherClass)
{
    AddThree();
    EXPECT_EQ(machine.GetState<TestState>(TestId::Third)->ID(), TestId::Third);
    machine.RemoveState(TestId::Third);
    // An absent id gives null while a present state of the wrong class throws, so a caller has to
    // handle the two cases separately.
    EXPECT_EQ(machine.GetState<TestState>(TestId::Third), nullptr);
    EXPECT_THROW(machine.GetState<OtherState>(TestId::Second), std::bad_cast);
    EXPECT_THROW(machine.GetCurrentState<OtherState>(), std::bad_cast);
    EXPECT_NE(machine.GetCurrentState<TestState>(), nullptr);
}

// Runs the case's change from within its own update, then writes once more, which it can only do while
// it is still there.
class ChangingState : public TestState
{
public:
    using TestState::TestState;
    // The second write uses the id and journal reference of this object, so it needs the object to
    // outlast the change made between the two writes.
    void OnUpdate() override
    {
        TestState::OnUpdate();
        if (change)
        {
            // May make the machine let go of this state. The function object is itself a member of
            // the state, so it too depends on the state being kept alive during the call.
            change();
        }
        TestState::OnUpdate();
    }
    std::function<void()> change;
};

// A state that an update takes out of the machine lives until that update returns, and no longer.
TEST_F(FSMTest, AStateReplacedDuringItsOwnUpdateLivesUntilTheUpdateReturns)
{
    // Two ways for the machine to lose its current state: a transition away from a state already
    // removed from the table, and a new first state after Clear.
    const struct
    {
        const char* what;
        std::function<void(TestFSM&)> change;
    } cases[] = {
        {"removed, then left by a transition",
         [](TestFSM& m)
         {
             // Removal alone would leave First current; the transition that follows is what
             // replaces it.
             m.RemoveState(TestId::First);
             m.Transition(TestKey::ToSecond);
         }},
        {"cleared, then replaced by the first state added",
         [this](TestFSM& m)
         {
             m.Clear();
             m.AddState(Make(TestId::Third));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestFSM local;
        auto first = std::make_shared<ChangingState>(
            TestId::First, std::vector<Transition>{{TestKey::ToSecond, TestId::Second}}, journal);
        // Watches without owning, so expired() becomes true exactly when the last shared pointer
        // to the state is gone.
        const std::weak_ptr<ChangingState> watch = first;
        local.AddState(first);
        local.AddState(Make(TestId::Second));
        first->change = [&local, &c] { c.change(local); };
        local.CurrentState()->Enter(TestId::None);
        // Gives up the test's own pointer; otherwise it would keep the state alive and hide what
        // the machine does.
        first.reset();
        journal.clear();
        local.Update();
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.front(), "First update");
        // The entries in between differ: the first case writes First's exit and Second's enter,
        // the second case "Third init". A last entry from First proves that its update ran to the
        // end after the replacement.
        EXPECT_EQ(journal.back(), "First update");
        EXPECT_NE(local.CurrentStateID(), TestId::First);
        EXPECT_TRUE(watch.expired()) << "the replaced state went with the update";
    }
}

void RegisterDoorEnums()
{
    // A function-local static is initialised once per process, so each test that needs the names
    // can call this, in any order, without registering them twice.
    static const bool registered = []
    {
        Platform::Runtime::DefineEnum<DoorKey>("CorvaTest.DoorKey")
            .Member("None", DoorKey::None)
            .Member("Open", DoorKey::Open)
            .Member("Close", DoorKey::Close)
            .Register();
        Platform::Runtime::DefineEnum<DoorId>("CorvaTest.DoorId")
            .Member("None", DoorId::None)
            .Member("Opened", DoorId::Opened)
            .Member("Closed", DoorId::Closed)
            .Register();
        return true;
    }();
    (void)registered;
}

// Adds no transitions and writes nothing from its hooks; it serves only to appear in log lines by
// its class and its id.
class DoorState : public FSMState<DoorKey, DoorId>
{
public:
    explicit DoorState(DoorId id) : m_Id(id) {}
    DoorKey Invalid_Transition() const override { return DoorKey::None; }
    DoorId Invalid_State() const override { return DoorId::None; }
    DoorId ID() const override { return m_Id; }

protected:
    void OnEnter(DoorId) override {}
    void OnExit() override {}

private:
    DoorId m_Id;
};

// Lines name the members of registered enumerations, not their numbers; a value the enumeration does
// not list stays a number.
TEST(FSMNamesTest, StateMachineLinesNameTheMembersOfRegisteredEnumerations)
{
    CDebugCapture log;
    RegisterDoorEnums();
    FSMSystem<DoorKey, DoorId> door(DoorKey::None, DoorId::None);
    auto opened = std::make_shared<DoorState>(DoorId::Opened);
    door.AddState(opened);
    door.AddState(std::make_shared<DoorState>(DoorId::Closed));
    door.AddState(std::make_shared<DoorState>(DoorId::Closed));
    opened->RemoveTransition(DoorKey::Close);
    // 7 is not a member of DoorId, so the line carries the number itself.
    door.RemoveState(static_cast<DoorId>(7));
    // Opened was added first and is current, has no row for Open, and shares the machine with
    // Closed, so the unmapped key is reported.
    door.Transition(DoorKey::Open);
    const std::string machine = "[FSMSystem_CorvaTest.DoorKey_CorvaTest.DoorId] : ";
    const std::string state = "[FSMState_CorvaTest.DoorKey_CorvaTest.DoorId] : ";
    EXPECT_THAT(log.Errors(),
                ElementsAre(machine + "State Closed already exist",
                            "FSMState ERROR: Transition Close passed to Opened  was not on the state's "
                            "transition list",
                            state + "Trying to remove the [Transition : Close , Opened] of non existence",
                            machine + "Trying to remove the [state : 7] of non existence",
                            "Impossible conversion Transition:  DoorState    Open "));
}

// Every class name in lines is dotted, from the one helper; bus parameters name enumerations and
// objects the same way.
TEST(FSMNamesTest, ClassAndEnumerationNamesAreWrittenOneWay)
{
    RegisterDoorEnums();
    EXPECT_EQ(FullTypeName(typeid(DoorState)), "CorvaTest.(anonymous namespace).DoorState");
    EXPECT_EQ(ShortTypeName(typeid(DoorState)), "DoorState");
    // The short form drops the namespace of the outer type only; the template arguments keep
    // theirs.
    EXPECT_EQ(ShortTypeName(typeid(FSMSystem<DoorKey, DoorId>)),
              "FSMSystem<CorvaTest.DoorKey, CorvaTest.DoorId>");
    EXPECT_EQ(DescribeParam(BoxParam(DoorId::Closed)), "Closed");
    // A boxed shared pointer is described by the type it points to, with no trace of the pointer.
    EXPECT_EQ(DescribeParam(BoxParam(std::make_shared<Hinge>())), "CorvaTest.Hinge");
}

} // namespace
} // namespace CorvaTest
