/*
 * Ties keys and an on-screen button to manual checks of role name plates, a rich-text label and
 * the GM command request. Update polls the keys and OnGUI handles the button. Both work on the
 * same cmd text: the button sends it to the server with param, while Space only shows it in the
 * label.
 */
#include "game/debug/SlefTest.h"

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/log/CDebug.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleName.h"
#include "game/role/base/RoleNameManager.h"
#include "game/role/base/RoleOutbox.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/Input.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using Platform::Engine::Input;
using Platform::Engine::KeyCode;

void SlefTest::Update()
{
    for (KeyCode key : {KeyCode::J, KeyCode::I, KeyCode::K})
    {
        if (Input::GetKeyDown(key))
        {
            MarkRoles(key == KeyCode::J, key == KeyCode::I);
        }
    }
    if (Input::GetKeyDown(KeyCode::Space))
    {
        ShowCommand();
    }
}

void SlefTest::OnGUI()
{
    // The button call comes first in the condition so that it is drawn even while cmd is empty;
    // the second test only holds back the request.
    if (Platform::Engine::GUI::Button(rc1, "A") && !cmd.empty())
    {
        auto request = NetworkProtocol::GMCommandReq::Create();
        request->cmd = cmd;
        request->param = param;
        RoleOutbox::ToServer(request);
    }
    Platform::Engine::GUI::Button(rc2, "B");
}

void SlefTest::MarkRoles(bool team, bool fight)
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return;
    }
    RoleManager::RoleList all;
    for (eRoleType type :
         {eRoleType::Player, eRoleType::Npc, eRoleType::Pet, eRoleType::Actor, eRoleType::Puppet})
    {
        // A fresh list for each type keeps the roles gathered so far in all, whatever FindRole
        // does with earlier content.
        RoleManager::RoleList ofType;
        roles->FindRole(type, ofType, false);
        all.insert(all.end(), ofType.begin(), ofType.end());
    }
    RoleNameManager& names = RoleNameManager::Instance();
    for (Role* role : all)
    {
        RoleName* plate = role != nullptr ? role->Name() : nullptr;
        if (plate == nullptr)
        {
            continue;
        }
        if (team)
        {
            plate->SetTop(TopName::Team, names.GetTeamSpName(), {});
        }
        else if (fight)
        {
            plate->SetTop(TopName::Fight, names.GetFightName(), {});
        }
    }
    // Outside the loop, so it runs for each of the three keys.
    if (Role* self = roles->Self(); self != nullptr && self->Name() != nullptr)
    {
        self->Name()->SetChat("哈哈哈");
    }
}

void SlefTest::ShowCommand()
{
    // The label is built at the first Space and kept; later presses only replace its string. A
    // failed creation leaves text null, so the next press tries again.
    if (text == nullptr)
    {
        const auto window = CorvaFramework::GUIPanel::CreateWnd(
            "test", "", 0, 0, CorvaFramework::eCanvasGroup::Normal, true, 0, 0);
        if (window == nullptr)
        {
            CorvaFramework::CDebug::LogError("SlefTest: no window for the command label");
            return;
        }
        text = CorvaFramework::GUIRichText::CreateRichText("testRichtext", "", 0, 0, window, 100, 100,
                                                           "system", false);
        if (text == nullptr)
        {
            return;
        }
    }
    text->TextString(cmd);
}

} // namespace CorvaGame
