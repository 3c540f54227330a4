#pragma once
// What window scripts ask of the application and the phone through "GameGeneralScriptUtility" and "CL"
// (described in Game.bind): the channel's exit, screenshots to the photo album, the player's problem
// report and voice messages. Voice addresses are the area server list's own and must be https. Quitting,
// brightness, the screen size, the network kind and the debug flag are bound to their owners directly.
// Main thread.

#include <optional>
#include <string>

namespace CorvaGame::AppScriptAPI
{

// The channel plug-in's exit; nothing on the official channel (platform 0).
void SdkQuit();
// Writes "Screenshot" + milliseconds since 1970 + ".jpg" (a JPEG of the screen's size) into the
// persistent folder and hands its path to the photo album. A failure is logged once, nothing more.
void SaveScreenShoot();
// The problem report of a case that is not a crash.
void SendUserFeedback();

// The area server list's voice addresses; none without the list or the value.
std::optional<std::string> GetUploadUri();
std::optional<std::string> GetDownloadUri();
// None when recording may start; otherwise the reason, already shown to the player.
std::optional<std::string> CanStartRecord();
// Start nothing for an empty text; another address than the list's https one is logged and refused.
void StartRecord(const std::optional<std::string>& uri);
void EndRecord();
void CancelRecord();
void PlayRecord(const std::optional<std::string>& uri, const std::optional<std::string>& fileName);

} // namespace CorvaGame::AppScriptAPI
