/*
 * Gives the chat tests a common fixture that starts the kernel, listens on the bus and then
 * initializes the manager. A test acts through Chat() and calls TakeRaised() to run a frame and
 * collect what was sent.
 */
#pragma once
// A fresh chat manager on a started framework kernel, with the bus messages it raises recorded as
// (id, text arguments). Bus sends arrive in the next frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace ChatTest
{

using NetManagerSupport::Id;
using NetManagerSupport::Raised;

class ChatFixture : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ChatHooks::Current() = {};
        // Must exist before Bus() is used below, as the message module belongs to the started
        // kernel.
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        using CorvaGame::GM;
        using CorvaGame::NOTIFY;
        // Only these ids are recorded; a test that expects another message has to add it here.
        for (int32_t id : {Id(GM::ChatMessageUpdate), Id(GM::EmojBagUpdate), Id(GM::QueryPlayerNtf),
                           Id(GM::ShowSystemBroadCast), Id(GM::HideSystemBroadCast),
                           Id(GM::UpdateBlackListNtf), Id(NOTIFY::ShowMessageBubble)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &ChatFixture::OnRaised));
        }
        // Comes after the registrations, so messages raised during initialization are recorded as
        // well.
        Chat().Initialization();
    }
    void TearDown() override
    {
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ChatHooks::Current() = {};
        // The kernel was built on the harness, so it goes before the base class takes that down.
        kernel.reset();
        CorvaTest::EngineTest::TearDown();
    }

    static CorvaGame::ChatDataManager& Chat() { return CorvaGame::ChatDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }

    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        Raised raised{message.ID(), {}};
        // Only the first three arguments are read, and null ones are skipped without a
        // placeholder: null followed by "a" is recorded as {"a"}.
        for (int32_t i = 0; i < 3; ++i)
        {
            if (!message.Get(i).IsNull())
            {
                raised.args.push_back(message.Get<std::string>(i));
            }
        }
        raisedMessages.push_back(raised);
    }
    // The messages raised so far (delivered by one more frame), then forgotten.
    std::vector<Raised> TakeRaised()
    {
        // Without this frame, messages sent just before the call would be missing here and turn up
        // in the next one.
        Step();
        std::vector<Raised> taken;
        taken.swap(raisedMessages);
        return taken;
    }

    CorvaTest::CDebugCapture log;
    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    std::vector<Raised> raisedMessages;
};

} // namespace ChatTest
