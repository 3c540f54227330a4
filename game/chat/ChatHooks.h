#pragma once
// What the chat manager needs of the managers it does not see (items, pets, friends, the server clock,
// the scene overlay), filled by their registrations, and of the window layer. An empty slot reads as
// nothing found, nothing heard, the device clock; the window slots fall back to the GUI module.
// Class-wide; tests reset it with ChatHooks::Current() = {}.

#include <cstdint>
#include <functional>
#include <string>

namespace CorvaGame
{

struct ChatHooks
{
    // ItemDataManager.GetItemInfoInBag finds the item in the player's bag (the chat parses the GUID text
    // itself: one that is no number counts as not found).
    std::function<bool(uint64_t itemGuid)> IsItemInBag;
    // PetDataManager.GetPetInfo finds one of the player's pets.
    std::function<bool(uint64_t petGuid)> IsOwnPet;
    // The friend manager's SetCopyedName / SetCopyedGuid.
    std::function<void(const std::string& name)> SetFriendCopyedName;
    std::function<void(const std::string& guid)> SetFriendCopyedGuid;
    // The friend manager's single-argument SendContactMessageReq (a private line to the own role).
    std::function<void(const std::string& message)> SendContactMessageReq;
    // The server clock in seconds since 1970 (GameGeneralScriptUtility.GetSerTimeByNetTime).
    std::function<int64_t()> ServerSeconds;
    // The window exists (GUIScriptAPI.GetWnd) / opens it on top without a parameter (GUIScriptAPI.OpenWnd).
    // Fallback: the GUI module's own windows, which the chat manager asks directly; tests stand in here.
    std::function<bool(const std::string& name)> HasWnd;
    std::function<void(const std::string& name)> OpenWndOnTop;
    // SceneShowInfoInEditorAction.m_IsActiveState: the scene information overlay.
    std::function<void(bool active)> SetSceneInfoOverlay;

    static ChatHooks& Current();
};

} // namespace CorvaGame
