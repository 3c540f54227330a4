// The five action kinds that only keep a running flag and callbacks: each callback listed once, removed by
// its last or every occurrence, callbacks of one receiver and method equal; and the role finds every role
// action element by its class name.

#include "game/role/core/RoleActionKinds.h"

#include "game/role/core/Role.h"
#include "game/role/core/RoleActionMagic.h"
#include "game/role/core/RoleActionPlay.h"
#include "game/role/core/RoleMoveTo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace CorvaGame;

// Runs one shared check over five role action kinds that differ in class and callback type, then
// tests callback equality by itself and the lookup of elements on a role. The listener supplies
// the member functions the callbacks are bound to and records what it hears. It serves the whole
// first test, so its record at the end also shows whether a check called a callback that should
// just have been listed.
struct Listener
{
    std::vector<std::string> heard;
    void OnText(const std::string& state) { heard.push_back("text " + state); }
    void OnOtherText(const std::string& state) { heard.push_back("other " + state); }
    void OnSender(RoleElement*) { heard.push_back("sender"); }
};

// Callback is deduced from both arguments, so they must have one type. They must also be unequal,
// or the list could not reach the size of 2 below.
template <class Kind, class Callback> void CheckKind(Callback first, Callback second)
{
    auto kind = RoleElement::Create<Kind>(nullptr);
    kind->OnInitialization();
    EXPECT_FALSE(kind->IsRunning);
    kind->Start();
    EXPECT_TRUE(kind->IsRunning);
    kind->Execute(first);
    EXPECT_TRUE(kind->Callbacks().empty()) << "executing does nothing";
    kind->Stop();
    EXPECT_FALSE(kind->IsRunning);

    kind->AddCallback(first);
    kind->AddCallback(second);
    kind->AddCallback(first);
    kind->AddCallback(nullptr);
    ASSERT_EQ(kind->Callbacks().size(), 2u) << "each callback once, none ignored";
    // One removal is enough although first was added twice, because the repeat was not listed.
    kind->RemoveCallback(first);
    ASSERT_EQ(kind->Callbacks().size(), 1u);
    EXPECT_TRUE(kind->Callbacks().front() == second);
    kind->RemoveAllCallback(nullptr);
    kind->RemoveAllCallback(second);
    EXPECT_TRUE(kind->Callbacks().empty());
    EXPECT_EQ(kind->SrcData, nullptr);
    kind->Start();
    kind->OnClear();
    EXPECT_FALSE(kind->IsRunning);
}

TEST(RoleActionKindsTest, EachKindListsACallbackOnceAndRemovesItByEquality)
{
    Listener listener;
    const OnActionCameraEnd text(&listener, &Listener::OnText);
    const OnActionCameraEnd otherText(&listener, &Listener::OnOtherText);
    CheckKind<RoleActionCamera>(text, otherText);
    CheckKind<RoleActionTranslucent>(OnExecuteEnd(&listener, &Listener::OnText),
                                     OnExecuteEnd([](const std::string&) {}));
    const OnSoundPlayEnd sender(&listener, &Listener::OnSender);
    CheckKind<RoleActionSound>(sender, OnSoundPlayEnd([](RoleElement*) {}));
    // The sender callback was built as OnSoundPlayEnd and is accepted here because deduction finds
    // one type for both arguments: the two names stand for the same type.
    CheckKind<RoleActionUI>(sender, OnUIChangeEnd([](RoleElement*) {}));
    CheckKind<RoleActionLight>(OnActionLightEnd([](RoleElement*) {}), sender);

    EXPECT_TRUE(text == OnActionCameraEnd(&listener, &Listener::OnText)) << "one receiver and method";
    EXPECT_FALSE(text == otherText);
    Listener another;
    EXPECT_FALSE(text == OnActionCameraEnd(&another, &Listener::OnText));
    const OnActionCameraEnd lambda([](const std::string&) {});
    const OnActionCameraEnd copy = lambda;
    EXPECT_TRUE(lambda == copy) << "a callable equals its copies";
    // The bodies match, but a lambda written anew is a different callback. Code that wants to
    // remove a lambda later must keep a copy of what it added.
    EXPECT_FALSE(lambda == OnActionCameraEnd([](const std::string&) {}));
    EXPECT_FALSE(OnActionCameraEnd() == OnActionCameraEnd());
    text("shown");
    // The single entry also proves that the checks above, which passed text and sender to Execute,
    // called neither.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"text shown"}));
}

TEST(RoleActionKindsTest, TheRoleFindsEachActionElementByItsClassName)
{
    auto role = std::make_shared<Role>();
    role->AddElement<RoleActionMagic>();
    role->AddElement<RoleActionPlay>();
    role->AddElement<RoleMoveTo>();
    role->AddElement<RoleActionCamera>();
    role->AddElement<RoleActionSound>();
    role->AddElement<RoleActionUI>();
    role->AddElement<RoleActionLight>();
    role->AddElement<RoleActionTranslucent>();
    for (const char* name : {"RoleActionMagic", "CorvaGame.RoleActionPlay", "RoleMoveTo", "RoleActionCamera",
                             "RoleActionSound", "RoleActionUI", "RoleActionLight", "CorvaGame.RoleActionTranslucent"})
    {
        SCOPED_TRACE(name);
        const RoleElement* element = role->Ele(name);
        ASSERT_NE(element, nullptr);
        // The effect element and the move element are the two that ask for updates; the other six
        // names must report Not.
        EXPECT_EQ(element->UpdateMode(), std::string(name) == "RoleActionMagic" || std::string(name) == "RoleMoveTo"
                                             ? RoleElement::UpdateType::Normal
                                             : RoleElement::UpdateType::Not);
    }
    EXPECT_EQ(role->MoveTo(), role->Ele<RoleMoveTo>());
    role->Clear();
}

} // namespace
