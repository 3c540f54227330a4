/*
 * Connects the client's layers in one straight run of static calls and keeps no state of its own;
 * what is registered lives in the modules, services and registries called. The position of a call
 * in the list is the only ordering there is, so a new registration goes after those it builds on.
 * No step returns a failure that stops the run: a table pool without a slot is logged and the
 * later steps still follow.
 */
#include "apps/client/ClientRegistration.h"

#include <string>

#include "framework/app/DeviceServices.h"
#include "framework/app/DownloadServices.h"
#include "framework/app/KernelModules.h"
#include "framework/app/KernelServices.h"
#include "framework/app/NativeServices.h"
#include "framework/config/ConfigFileManager.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/gui/controls/CurveLayoutGroupTemplates.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/InputModule.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/ModelServices.h"
#include "framework/net/NetModule.h"
#include "framework/resource/AnimationAudioServices.h"
#include "framework/resource/ResourceServices.h"
#include "game/GameServices.h"
#include "protocol/dispatch/ProtocolEnums.h"
#include "tables/engine/SettingLookups.h"
#include "tables/engine/TableRegistry.h"
#include "tables/startup/StartUpTables.h"
#include "update/UpdateServices.h"

namespace CorvaClient
{

// RegisterFrameworkClasses in main.cpp calls this before it sets its own listeners and before Run
// creates the engine. Code reached from here therefore cannot count on a scene, a frame or loaded
// table rows; LoadStartUpTables comes later, in Run.
void RegisterClientClasses()
{
    CorvaFramework::RegisterKernelModules();
    CorvaFramework::FrameworkFactory::RegisterModule<CorvaFramework::InputModule>(
        "CorvaFramework.InputModule");
    CorvaFramework::NetModule::RegisterFactory();
    CorvaFramework::LuaModule::RegisterFactory();
    CorvaFramework::ConnectKernelServices();
    CorvaFramework::InstallNativeServices();
    CorvaFramework::InstallDeviceServices();
    CorvaFramework::InstallDownloadServices();
    CorvaFramework::ConfigFileManager::ConnectServices();
    CorvaFramework::InstallResourceServices();
    CorvaFramework::InstallAnimationAudioServices();
    CorvaFramework::InstallModelServices();
    CorvaFramework::InstallSystemMessageBoxServices();
    CorvaFramework::InstallGUIServices();
    // The GUI's object templates may carry the curve layout groups.
    CorvaFramework::RegisterCurveLayoutTemplates();
    // The protocol's enumerations, so that their values show by name.
    NetworkProtocol::ProtocolEnums::Register();
    // The generated table rows and pools, each pool on its registry slot.
    for (const std::string& pool : CorvaTables::RegisterTables())
    {
        // RegisterTables hands back the names of the pools that found no slot, so a run in order
        // logs nothing here.
        CorvaFramework::CDebug::LogError("no registry slot for {0}", pool);
    }
    CorvaTables::InstallSettingLookups();
    CorvaTables::RegisterLauncherTables();
    CorvaGame::RegisterGameServices();
    // The update flow behind the launcher's update interface.
    CorvaGame::RegisterUpdateServices();
}

} // namespace CorvaClient
