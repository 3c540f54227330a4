#pragma once
// The client with its scene and role managers on their slots, connected to a loopback game server.

#include <functional>
#include <optional>
#include <string>

#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/RoleServices.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/WorldServices.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace CorvaTest
{

class RoleServerFixture : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        RegisterManagers();
        NetManagerFixture::SetUp();
        ASSERT_NE(CorvaGame::Managers::Role(), nullptr);
        ASSERT_NE(CorvaGame::Managers::Scene(), nullptr);
        ASSERT_TRUE(ConnectTo(server));
    }
    void TearDown() override
    {
        NetManagerFixture::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    }
    // Managers a test puts on their slots in place of the registered ones, before the client starts.
    virtual void RegisterManagers() {}

    static CorvaGame::RoleManager& Roles() { return *CorvaGame::Managers::Role(); }

    // A running open map of 1000 by 1000 tiles that the path search walks, and the own role made on it at
    // (80, 60), tile (500, 375).
    CorvaGame::Role* OpenMapWithSelf(uint64_t selfId)
    {
        CorvaGame::GameScene& scene = *CorvaGame::Managers::Scene()->Scene();
        scene.Data().LogicData().SetTileXZ(1000, 1000);
        scene.Data().LogicData().SetMapTileXZ(1000, 1000);
        scene.InitMapData(CorvaGame::SceneDefine::CAMERA_SIZE);
        CorvaGame::Managers::Scene()->SetState(CorvaGame::SceneDefine::SceneState::Running);
        CorvaGame::SearchPath::Instance().SetScene(&scene);
        CorvaGame::Role* self = Roles().CreateSelf(CorvaGame::eRoleType::Player, selfId);
        if (self != nullptr)
        {
            self->Model()->SetLocalPositionXZ(80.0f, 60.0f);
        }
        return self;
    }

    // The body of the next message of that id the server takes after the first `seen` frames, skipping
    // others (keep-alives); `seen` moves past it. None when none comes.
    std::optional<CorvaTest::Bytes> NextBodyOf(uint16_t moduleId, uint16_t protocolId, size_t& seen)
    {
        for (;;)
        {
            std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(moduleId, seen);
            if (!frame)
            {
                return std::nullopt;
            }
            if (frame->protocolId == protocolId)
            {
                return std::move(frame->body);
            }
        }
    }
    // Reads the frames of every module.
    static constexpr uint16_t kAnyModule = 0xFFFF;

    // The next frame of that module the server takes after the first `seen` frames, skipping the other
    // modules' (keep-alives); `seen` moves past it. None when none comes.
    std::optional<CorvaTest::ClientFrame> NextFrameOf(uint16_t moduleId, size_t& seen)
    {
        for (;;)
        {
            const size_t before = seen;
            if (!PumpNetwork([&] { return server.Frames().size() > before; }))
            {
                return std::nullopt;
            }
            CorvaTest::ClientFrame frame = server.Frames()[seen++];
            if (moduleId == kAnyModule || frame.moduleId == moduleId)
            {
                return frame;
            }
        }
    }
    // The texts `text` gives the requests of the module (module 3 unless told) the server takes after
    // the first `seen` frames, up to the one whose text is `marker`; requests it gives "" for are
    // skipped. One failure when the marker never comes.
    std::vector<std::string>
    RequestsBeforeMarker(const std::string& marker, size_t& seen,
                         const std::function<std::string(const CorvaTest::ClientFrame&)>& text,
                         uint16_t moduleId = 3)
    {
        std::vector<std::string> texts;
        for (;;)
        {
            const std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(moduleId, seen);
            if (!frame)
            {
                ADD_FAILURE() << "the marker request never came";
                return texts;
            }
            std::string request = text(*frame);
            if (request == marker)
            {
                return texts;
            }
            if (!request.empty())
            {
                texts.push_back(std::move(request));
            }
        }
    }
    // The first request text `next` gives before the marker text of the request sent after the call:
    // "nothing" when the marker comes first, "none" when no request comes at all (`next` gives "").
    static std::string FirstBeforeMarker(const std::string& marker, const std::function<std::string()>& next)
    {
        std::string first;
        for (;;)
        {
            const std::string text = next();
            if (text.empty())
            {
                return first.empty() ? "none" : first;
            }
            if (text == marker)
            {
                return first.empty() ? "nothing" : first;
            }
            if (first.empty())
            {
                first = text;
            }
        }
    }

    CorvaTest::GameServer server;
};

// The body of a player's appearance at (20, 16), role 1, with its empty dye, title and custom records.
inline CorvaTest::Bytes PlayerAppearBody(uint64_t guid, const std::string& name)
{
    auto notice = NetworkProtocol::PlayerAppearNtf::Create();
    notice->player_guid = guid;
    notice->name = name;
    notice->role_id = 1;
    notice->dst_x = 20;
    notice->dst_y = 16;
    notice->dye = NetworkProtocol::DYE_INFO::Create();
    notice->title_info = NetworkProtocol::TITLE_INFO::Create();
    notice->custom = NetworkProtocol::CUSTOM_INFO::Create();
    return NetManagerSupport::Body(*notice);
}

} // namespace CorvaTest
