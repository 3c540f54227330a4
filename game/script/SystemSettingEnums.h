#pragma once
// The settings of each system-setting group, by their number in the group, for the typed forms of
// the settings calls. The record archive keys its table by (group, number); these only name them.

#include <cstdint>

namespace CorvaGame
{

enum class SystemSetting_BasicSetting : int32_t
{
    openFightMusic, fightMusicVolume, openBgMusic, bgMusicVolume, openSoundEffect, soundEffectVolume,
    openSpeakVoice, speakVolume, openSceneEffect, effectQuality, refreshFrameRate, playerCount_Screen,
    shieldOtherPlayer, shieldOtherPlayerPet,
};

enum class SystemSetting_GameSetting : int32_t
{
    receiveTrade, receiveTeam, receivePK, receiveEnsureEscape, receiveIngotExBinldIngot, receivePowerSaveMode,
    receiveViewedInfo, receiveBeFriends, receiveStrangerMsg, receiveGoldExBinldGold, consumeTips,
};

enum class SystemSetting_ChatSetting : int32_t
{
    voice_CurrentChannel, voice_FactionChannel, voice_WorldChannel, voice_TeamChannel, voice_SchoolChannel,
    voice_TrumpetChannel, shield_CurrentChannel, shield_FactionChannel, shield_WorldChannel, shield_TeamChannel,
    shield_SchoolChannel, shield_TrumpetChannel, shield_PrivateChat, showInfoWithLevel_recruitChannel,
};

} // namespace CorvaGame
