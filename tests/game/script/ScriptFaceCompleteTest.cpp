// The whole script face the client promises its scripts: every function and enumeration of the five
// globals of the game's script API is registered under its global, none is left pending for a later
// layer, and every form of an overloaded function takes the arguments scripts call it with.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaState.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

using Name = std::pair<std::string, std::string>;

// Names by global, as scripts call them; an enumeration's members under its name.
const std::map<std::string, std::vector<std::string>>& Promised()
{
    // The table is built once, on the first call, and lives until the program ends. Each key is
    // the full text the global is registered under, so a nested enumeration is written with its
    // dots, as in Logic_define.role_attr, and compared as one string. The order of names inside a
    // row has no effect on the result, since each is looked up by itself. Keys must differ: a
    // std::map built from a list keeps just one row for a repeated key and drops the other without
    // a word, so new names for a global belong in its existing row.
    static const std::map<std::string, std::vector<std::string>> names = {
        {"CL",
         {// Messaging and boxes.
          "RegisterMessage", "UnRegisterMessage", "SendMessage", "SendMessageToScript",
          "SendMessageToScriptEx", "SendNotify", "MessageBox", "MessageBoxRemove",
          "RemoveMessageBoxByMessageKey", "RemoveSeverBoxByDialogueId", "MessageBoxReSend", "MessageListBox",
          "ReleaseBubbleByIndex",
          // Accounts, server and system settings.
          "SetArchiver", "GetArchiver", "UnRemindPwd", "GetAccounts", "GetAccountsCount", "GetAccount",
          "GetPassword", "SetAccountPassword", "GetLoginType", "GetIsBindPhone", "GetToggle", "GetGroupID",
          "GetServerName", "GetServerInfo", "GetRoleName", "GetRoleSchool", "ClearRoleInfo",
          "SaveSyatemSetting", "GetSystemSetting", "GetRandNames", "GetDifferenceTime", "PlayBgm",
          "PlayFightBgm", "PlayEffect", "SetVolume", "GetActivity7TodayTimestamp", "RequestActivity7Day",
          // Role queries.
          "GetINickName", "GetPlayerSelfGUID", "GetSelfTemplateID", "GetSelfDyePlanId", "GetIAttr",
          "GetIAttrEx", "GetDepositGold", "GetRoleCustomIntData", "GetRoleCustomStrData",
          "GetRoleNickNameByGuid", "GetRoleGuidByNickName", "GetRoleTemplateID", "GetRoleType", "GetRoleAttr",
          "IsPlayerSelf", "HasRole", "GetRoleModelID", "GetRoleColorPlan1", "GetRoleColorPlan2",
          "GetRoleNormalBuffByGuid", "GetRoleDistance", "GetNpcNameByGuid", "GetNpcIdByGuid",
          "GetNpcTemplateIdByGuid", "GetRoleHead", "GetWeaponList", "GetRoleMovementResKeyForModel",
          // Role details.
          "GetRoleTitleName", "GetRoleCurrentTitleId", "GetRoleTitleCount", "GetTitleList",
          "GetRoleSpouseName", "GetRoloMasterName", "GetRoloGuildName", "GetRoloApprenticeName",
          "GetMenorBriefInfo", "GetRoleCurDressClothId", "GetRoleAllClothesInfo",
          "GetMainRoleClothesExpireTimeById", "GetRoleCurDressWingId", "GetRoleCurWingLvl",
          "GetRoleCurWingGrade", "GetRoleCurWingExp", "GetRoleAllWingInfo", "GetMainRoleWingsExpireTimeById",
          "GetLevelExperience", "GetPointDateConfig", "GetAllSkillInfo", "GetSkillInfo_ByGuid",
          "GetRoleFastPKState", "SetRoleFastPKState",
          // Loading and texts.
          "FString", "GString", "AddLoadingRes", "AddLoadingConfig", "AddLoadingUICreate",
          "AddLoadingUICreateEx", "AddLoadingPreInstantiateGo", "AddLoadingPreInstantiateAnimationClip",
          "AddLauncherPreLoadKey", "AddLauncherPreLoadSprite", "GetNowFPS", "GetTotalGCMemory",
          "GetStringByLength",
          // Role actions, puppets and effects.
          "SetRoleBubbleChat", "SetRoleDir", "SetRoleVisible", "SetTeamRoleVisible", "RoleTurnDir",
          "RoleTurnDirByGUID", "RoleTurnOppositeDir", "RoleTurnOppositeDirByGUID", "RoleTurnOppositeToWho",
          "RoleTurnOppositeDirToWhoByGUID", "RoleSetLookAtByGUID", "GetRoleTurnDir", "GetRoleTurnDirByGUID",
          "PlayRoleAnimation", "PlayRoleAnimationByGUID", "IsPlayRoleAnimation", "IsPlayRoleAnimationByGUID",
          "CreateRoleEffect", "GetRoleEffectData", "CreateEffect", "CreatePuppetRole", "DeleteRole",
          "SetPuppetRoleAutoMove", "SetPuppetRoleDir", "SetPuppetRoleName", "SetPuppetRoleAction",
          "SetRoleAction", "SetCameraPos", "RegisterAttributeEvent", "UnRegisterAttributeEvent",
          // Equipment checks and fight value.
          "CheckEquipCanUse", "GetInlayGemCount", "GetEquipFightValue", "GetEquipAttFightValue",
          // Walking and the map.
          "AutoFindPathByMapPos", "AutoFindPathByNPCID", "StopMove", "IsValidTeamMember", "GetCurrentMapData",
          "GetCurrentMapLogicSizeX", "GetCurrentMapLogicSizeZ", "GetHostLogicX", "GetHostLogicZ",
          "GetMoveKeyPoints", "StartAutoPatrolByMapInfo", "TryStartAutoPatrolByMapId", "GetMapByKeyName",
          "GetPetIdByKeyName", "ChangeLogicPosZ", "ChangeLogicZToMapZ",
          // Fights.
          "OnAutoFightBtnClick", "SetAutoFightStatusOutFightScene", "OnGetAutoFightState",
          "OnSetAutoFightSkill", "OnGetAutoFightSkill", "SendFightBuffReportReq", "GetBuffReportReqById",
          "CheckIsFriend", "CheckIsFightPlayer", "CheckIsPetAlreadyFight", "GetSeatByLineUpId",
          "GetLastUsedSkillId", "GetSelfOrPetFighterId", "GetFightState", "IsWorldBossFight",
          "SendRequestFightView", "GetFightViewState", "SendCommandReq", "GetInfightRoleHp",
          "GetInfightRoleMp", "GetInfightRoleHpMax", "GetInfightRoleMpMax", "GetInfightRoleSp",
          "GetInfightPetCount", "GetPetData", "GetCurrentFightPetInfo", "GetFighterIdByName",
          "GetLineupScreenPos", "MakeSureEscape", "PVPBattleFiledEntryReq", "PVPBattleFiledReportReq",
          "PVPBattleFiledExitReq", "PVPBattleState", "PVPEnterRemainTime", "PVPSelfCamp",
          // Text, colour, time and number helpers; application, device, screenshot and voice; account web
          // requests, payment, channel and share.
          "Version", "FrameworkVersion", "VersionTime", "GetStringLength", "GetStringLengthNoDifferLetter",
          "GetStringLengthNoDifferLetterAndNum", "GetStringLengthCharLengthEqually",
          "GetStringCharLengthEquallyByLength", "StringToColor", "CheckSensitiveWord", "FilterWordsWithChar",
          "GetSerTimeByNetTime", "GetMillisecond", "Str2uLong", "uLong2Str", "IsPet", "IsItem",
          "GMCommandReq", "ApplicationQuit", "ApplicationQuitExternal", "ExitGame", "SdkQuit",
          "SetApplicationBrightness", "GetScreenHeight", "GetScreenWidth", "SaveScreenShoot", "CheckNetState",
          "IsDebugMode", "SendUserFeedback", "GetUploadUri", "GetDownloadUri", "CanStartRecord",
          "StartRecord", "EndRecord", "CancelRecord", "PlayRecord", "RequestVeriCode", "RequestVeriCode3rd",
          "RequestSuggestionApi", "RequestRegister", "RequestFindPassword", "RequestBindPhoneNum",
          "RequestBindPhoneNum3rd", "RequestLoginWithPhone", "RequestGetLoginToken", "RequestFangchenmi",
          "GetAgencyInfo", "IsLoadAgency", "GetOEMServerList", "GetOEMServerListByGroupID", "GetGameNotice",
          "StartPay", "StartSdkPay", "GetChannelId", "GetChannelIndex", "OnPaySuccess", "OnBuyItem_Analytics",
          "OnShareWithBoard", "OnShareWithNoBoard"}},
        {"GameGeneralScriptUtility",
         {"SendNotify",
          "MessageBox",
          "MessageListBox",
          "MessageBoxRemove",
          "RemoveMessageBoxByMessageKey",
          "RemoveSeverBoxByDialogueId",
          "MessageBoxReSend",
          "ReleaseBubbleByIndex",
          "CheckEquipCanUse",
          "GetInlayGemCount",
          "GetEquipFightValue",
          "GetEquipAttFightValue",
          "CorrectEquipAttFightValue",
          "AutoFindPathByMapPos",
          "AutoFindPathByNPCID",
          "StopMove",
          "IsValidTeamMember",
          "GetCurrentMapData",
          "GetCurrentMapLogicSizeX",
          "GetCurrentMapLogicSizeZ",
          "GetHostLogicX",
          "GetHostLogicZ",
          "GetMoveKeyPoints",
          "StartAutoPatrolByMapInfo",
          "TryStartAutoPatrolByMapId",
          "GetMapByKeyName",
          "GetPetIdByKeyName",
          "ChangeLogicPosZ",
          "ChangeLogicZToMapZ",
          "OnAutoFightBtnClick",
          "SetAutoFightStatusOutFightScene",
          "OnGetAutoFightState",
          "OnSetAutoFightSkill",
          "OnGetAutoFightSkill",
          "SendFightBuffReportReq",
          "GetBuffReportReqById",
          "CheckIsFriend",
          "CheckIsFightPlayer",
          "CheckIsPetAlreadyFight",
          "GetSeatByLineUpId",
          "GetLastUsedSkillId",
          "GetSelfOrPetFighterId",
          "GetFightState",
          "IsWorldBossFight",
          "SendRequestFightView",
          "GetFightViewState",
          "SendCommandReq",
          "GetInfightRoleHp",
          "GetInfightRoleMp",
          "GetInfightRoleHpMax",
          "GetInfightRoleMpMax",
          "GetInfightRoleSp",
          "GetInfightPetCount",
          "GetPetData",
          "GetCurrentFightPetInfo",
          "GetFighterIdByName",
          "GetLineupScreenPos",
          "MakeSureEscape",
          "PVPBattleFiledEntryReq",
          "PVPBattleFiledReportReq",
          "PVPBattleFiledExitReq",
          "PVPBattleState",
          "PVPEnterRemainTime",
          "PVPSelfCamp",
          "Version", // Text and number helpers; application and phone; accounts, payment, channel, share.
          "FrameworkVersion",
          "VersionTime",
          "GetStringLength",
          "GetStringLengthNoDifferLetter",
          "GetStringLengthNoDifferLetterAndNum",
          "GetStringLengthCharLengthEqually",
          "GetStringCharLengthEquallyByLength",
          "StringToColor",
          "CheckSensitiveWord",
          "FilterWordsWithChar",
          "GetSerTimeByNetTime",
          "GetMillisecond",
          "Str2uLong",
          "uLong2Str",
          "IsPet",
          "IsItem",
          "GMCommandReq",
          "ApplicationQuit",
          "ApplicationQuitExternal",
          "ExitGame",
          "SdkQuit",
          "SetApplicationBrightness",
          "GetScreenHeight",
          "GetScreenWidth",
          "SaveScreenShoot",
          "CheckNetState",
          "IsDebugMode",
          "SendUserFeedback",
          "GetUploadUri",
          "GetDownloadUri",
          "CanStartRecord",
          "StartRecord",
          "EndRecord",
          "CancelRecord",
          "PlayRecord",
          "RequestVeriCode",
          "RequestVeriCode3rd",
          "RequestSuggestionApi",
          "RequestRegister",
          "RequestFindPassword",
          "RequestBindPhoneNum",
          "RequestBindPhoneNum3rd",
          "RequestLoginWithPhone",
          "RequestGetLoginToken",
          "RequestFangchenmi",
          "GetAgencyInfo",
          "IsLoadAgency",
          "GetOEMServerList",
          "GetOEMServerListByGroupID",
          "GetGameNotice",
          "StartPay",
          "StartSdkPay",
          "GetChannelId",
          "GetChannelIndex",
          "OnPaySuccess",
          "OnBuyItem_Analytics",
          "OnShareWithBoard",
          "OnShareWithNoBoard"}},
        {"TOOLKIT",
         {"IntToEnum", "ObjectToString", "CopyTextToClipboard", "GetBatteryLevel", "GetPersistentDataPath",
          "GetBatteryState", "GetNowTime", "SetQualityLevel", "GetQualityLevel", "GetPlatformName"}},
        // A few of each generated family and the hand-written lookups; the families are counted by their own
        // test.
        {"DB", {"Get_item", "GetTotalCount_item", "Has_guard", "Get_npc_keyname"}},
        {"CFG", {"Get_Website", "Has_BootConfig", "Get_RoleActionResByAnimConfig"}},
        // Enumerations scripts pass and receive: each is a global of its own.
        {"SystemSetting", {"BasicSetting", "GameSetting", "ChatSetting"}},
        {"SystemSetting_BasicSetting", {"openFightMusic", "shieldOtherPlayerPet"}},
        {"SystemSetting_GameSetting", {"receiveTrade", "consumeTips"}},
        {"SystemSetting_ChatSetting", {"voice_CurrentChannel", "showInfoWithLevel_recruitChannel"}},
        {"AudioType", {"BGM", "FIGHT_BGM", "EFFECT", "SPEAK"}},
        {"eRoleType", {"Player", "Npc", "Pet", "Actor", "Puppet"}},
        {"DeviceUtility.QualityLv", {"UNKnow", "Fast", "Simple"}},
        {"LD",
         {// Items, enhancement, guards and function opening.
          "GetItemInfoInBag", "GetItemAmountByItemId", "GetItemGuidByid", "GetSurprisePosXByGuid",
          "GetSurprisePosYByGuid", "GetEquipSkillByItemInfo", "GetSurprisePosXByItemInfo",
          "GetSurprisePosYByItemInfo", "GetSurpriseMapIdByGuid", "GetSurpriseMapIdByItemInfo",
          "GetItemAttrByGuid", "GetItemAttrByItemInfo", "GetItemIdByGuid", "GetBagLimit",
          "GetPetEquipmentList", "GetSuitInfo", "GetBagMaxLimit", "GetItemAttrByIndex", "GetItemGuidByIndex",
          "GetItemIdByIndex", "GetIdByKeyName", "GetAllItemGuidByType", "GetItemInfoInBagByGUIDStr",
          "GetItemGuidinBagByMatch", "GetEmptyIndex", "GetEmptyCount", "GetBagCount", "GetEquipSite",
          "GetEquipEnhanceEffectId", "GetItemsInBagByItemId", "SendTeloportationReqEx",
          "SendApplyFlightPointReq", "SendSetFlightPointReq", "SelectItemInBag", "IsUnSelectItem",
          "PopQuickUseItem", "DeleteQuickUseItem", "GetPetWareHouseMaxLimit", "CheckCanPruduceByType",
          "CheckCanPruduce", "CheckRedPointInEquipPage", "CheckRedPointInGemPage",
          "CheckRedPointInMergeSubPage", "CheckRedPointCanMerge", "CheckRedPointInEmbedSubPage",
          "GetReelsInBag", "GetReelsCountByID", "GetReelsGuidByID", "CheckRedPointCanRefineryReel",
          "CheckRedPointCanEmbed", "CheckRedPointInRepairSubPage", "CheckRedPointCanRepair",
          "CheckRedPointInEnhanceSubPage", "CheckRedPointCanEnhance", "CheckRedPointInProuceSubPage",
          "CheckRedPointCanProduce", "GetFirstRedPointGuidInEquipUI", "SetEnhanceDefaultFirstGuid",
          "GetEnhanceDefaultFirstGuid", "SetEnhanceDefaultFirstId", "GetEnhanceDefaultFirstId",
          "SetDefaultFirstGemGuid", "GetDefaultFirstGemGuid", "SetDefaultFirstReelGuid",
          "GetDefaultFirstGReelGuid", "SetLivingSkillItemId", "GetLivingSkillItemId",
          "GetEquipCanEmbedGemExtra1", "CheckCanEmbedGem", "GetUpdateQualityState", "GetCallGuardState",
          "CanUpdateGuardQuality", "CanCallGuard", "GetGuardGuid_Active", "RefreshGuardQualityState",
          "GetGuardRedPointByTemplateId", "ShowMainRedPoint", "ShowRedPoint_GuardType",
          "GetGuardAttribute_ByGuid", "GetGuardInfoByKeyName", "GuardCount_Have", "GuardCount_HaveByType",
          "GetGuardInfo_ById", "GetGuardConfig", "CommitExpItem", "GetGuardList_Have_Sorted",
          "GteInfoBy_Guid", "GetCurrentLineIndex", "GetLineUpInfoByIndex", "GetLineIndex", "InitFunctionOpen",
          "SetFunctionOpen", "GetFunctionOpen", "IsFunctionReachLevelLimit",
          // Pets, skills and quests.
          "GetPetInfoByKeyName", "GetPetInfoByGUID", "GetPetInfo", "GetPetDetailInfo", "DeletePetDetailInfo",
          "GetPetGUIDs", "GetWareHousePetGUIDs", "GetPetGUIDByIndex", "GetPetGUIDByPetId",
          "GetSortedPetGUIDs", "GetPetCount", "GetPetData", "GetWareHousePetInfos", "GetWareHousePetCount",
          "GetWareHouseLastPetPageIndex", "GetWareHousePetInfosByPage", "GetWareHousePetGuidsByPage",
          "GetCurFightPet", "GetHandbookData", "GetNormalSlotNum", "GetlockLevelSlotNum", "GetLockSlotNum",
          "GetLockLevelArray", "GetPetSkills", "GetPetSkillsCount", "GetPetSkillsByPetId", "SetPetAutoSkill",
          "GetPetAutoSkill", "SetPetRecommendAutoSkill", "LoadAllPetEquipment", "GetAvailableEquip",
          "GetNotGainEquip", "IsPetWearOrnaments", "GetEffectMountNodeByModelId", "LoadAllEduItems",
          "UpdateItemList", "UpdateRestoreItemList", "GetGainedItems", "GetNotGainItems", "GetItemUseCount",
          "SetUseLuckyCharmGuid", "GetUseLuckyCharmGuid", "GetPetStarInfo", "SetPetStarInfo",
          "SetAllPetStarInfo", "SetPetLineUpInfo", "GetPetLineUpInfo", "IsPetInLineUp", "IsPetCanJoinFight",
          "SetPetShowInfo", "GetPetShowInfo", "IsPetShow", "GetPetDisplayStatus", "GetPetDisplayGUID",
          "GetRoleSkillConfigInfo", "GetHeartSkill", "GetHeartSkillCount", "GetSkillListById",
          "GetSchoolSkillCount", "GetMainSkillLevel_ById", "GetTalentSkill", "GetTalentSkill_ByLevel",
          "GetTalentSkillCount", "GetTalentLevel_ById", "HaveTalentSkill", "GetPracticeSkill",
          "GetPracticeSkillCount", "GetPracticeSkillInfo_ById", "GetFactionSkillList", "GetFactionSkillById",
          "GetFactionSkill", "GetFactionSkillCount", "GetOtherSkill", "GetInFightskillList",
          "GetEquipTalentSkillBySkill", "GetSkillInfo", "UpdateMainSkillRedPointState",
          "IsShowTalentRedPoint", "UpdatePracticeSkillRedPointState", "UpdateFactionSkillRedPoint",
          "RefreshIsShowRedPoint_All", "GetIsShowRedPoint", "GetQuestExts", "GetAllQuest", "GetQuestShowInfo",
          "GetIsDirectTransfer", "IsNeedInitPos", "GetTickCount", "StringToUlong", "OnParsePathFinding",
          "OnPathFindingTargetDistanceInScope", "GetRichTextUrlInfo", "StartAutoMove",
          "ParseJinDouYunTransfer", "TransferReq",
          // Mail, mall, shops, stalls and trade.
          "GetMailHeaderInfo", "GetMailBodyInfo", "GetReadingMailId", "SetReadingMailId", "IsExistUnreadMail",
          "IsExistAttachment", "IsUnreadMail", "GetMailGUIDs", "GetMailCount", "GetMailRedPointCount",
          "GetLastestUnreadMailId", "OpenAddAttachmentUI", "GetMailItemAttrByAttachIndex", "GetSearchContent",
          "GetPlayerBaseInfoByName", "GetPlayerBaseInfoByGUID", "ReqPlayerBaseInfoByGUID", "GetMallItemInfo",
          "GetMallItemInfoById", "GetShowList", "IsItemOnSale", "GetMallPetInfo", "SetDefaultSelectItem",
          "GetDefaultSelectItemIndex", "GetDefaultPetSelectIndex", "GetItemInfoByIndex", "GetItemInfoById",
          "GetFactionShopItemInfoByIndex", "GetBuyBackItemInfoByIndex", "GetItemShopCostType", "GetItemCount",
          "GetBuyBackItemCount", "GetFactionShopResetCount", "GetPetCarryLevelList",
          "GetPetCarryLevelByIndex", "GetPetInfoByIndex", "GetPetCountByLevel", "RefreshSellInfo",
          "RestItemInfo", "SetItemSelectedStatus", "SetItemUnSelectedStatus", "GetItemSelectedTimes",
          "GetItemModelIDByIndex", "GetItemGUIDByIndex", "GetItemNumByIndex", "GetCurSelectedSellItemIndex",
          "GetCurSelectedAllSellItemPrice", "SelectAllBuyBackItem", "UnSelectAllBuyBackItem",
          "OneKeyPurchase", "MoveToStallRegion", "MoveToChangAnStallRegion", "CheckItemIsPutAway",
          "CheckPetIsPutAway", "GetPutAwayItemInfos", "GetPutAwayPetInfos", "ModifyPutAwayItemInfo",
          "ModifyPutAwayPetInfo", "RemovePutAwayItemInfoByIndex", "RemovePutAwayPetInfoByIndex",
          "GetPutAwayItemInfoByIndex", "GetPutAwayPetInfoByIndex", "GetPredictTotalSellPrice", "SetStallName",
          "GetStallName", "GetQueryPlayerGuid", "GetQueryStallName", "GetQueryItemInfosCount",
          "GetQueryPetInfosCount", "GetQueryItemInfoByIndex", "GetQueryPetInfoByIndex",
          "GetQueryItemPriceByIndex", "GetQueryPetPriceByIndex", "GetQueryItemAmountByIndex",
          "GetQueryPetAmountByIndex", "GetQueryPetDetailInfo", "GetStallSubState",
          "AddSpecialFocusPlayerGuid", "RemoveSpecialFocusPlayerGuid", "GetTradingRecordInfos",
          "GetOfflineStallState", "SetOfflineStallState", "GetOfflineStallTime", "SetOfflineStallTime",
          "GetDefaultPutAwayItemGuid", "SetDefaultPutAwayItemGuid", "GetAnotherGuidInTradeP2P",
          "GetAnotherNameInTradeP2P", "GetAnotherInfoInTradeP2P", "GetMyItemInfosInTrading",
          "GetAnotherItemInfosInTrading", "GetMyPetInfosInTrading", "GetAnotherPetInfosInTrading",
          "GetQueryPetInfo", "GetQueryItemInfo", "GetMyGoldInTrading", "GetAnotherGoldInTrading",
          "GetMyLockStateInTrading", "GetAnotherLockStateInTrading", "GetMyConfrimedStateInTrading",
          "GetAnotherConfrimedStateInTrading",
          // Team, marriage, battlefield, rank lists and story mode.
          "SetTeamDatam_OtherLineupIndex", "GetTeamDatam_OtherLineupIndex", "SetTeamDatam_otherLineupLock",
          "GetTeamDatam_otherLineupLock", "GetTeamRoleCount", "GetTeamMember", "GetMemberOrder",
          "GetMemberInfoByGUID", "GetTeamLeaderGUID", "GetSelfGUID", "GetTickCountM", "GetRoleInTeamState",
          "IsRoleHasTeam", "GetSelfInfo", "GetSeatLst", "GetSelectSeatInfo", "GetSeatUpgradeItems",
          "GetTeamGuards", "GetSeatUpdateExp", "GetSeatRawCloInfo", "GetRoleWeaponEffectID", "GetCurSeatID",
          "GetCurTeamSeatInfo", "GetCurSeatInfo", "GetTeamTypes", "GetTeamConfigData", "GetMatchState",
          "GetTeamTarget", "GetTeamApplyInfos", "IsCanLearnSeat", "GetTeamRequests", "GetMarryStep",
          "OnRequestNextMarryStep", "GetPvpFightInfo", "GetPvpSelfFightInfo", "GetPVPBattleBriefReport",
          "GetTimeDownStateAndEndtime", "GetSelfRank", "GetSelfRankInfo", "GetCurrentRankListInfo",
          "SendRankListReq", "LoadMovieScript", "SetMovieMode", "DestroyEffect", "SetCameraTarget",
          "SetRoleDyePlan",
          // Guild, chat, friends and disciples.
          "showApplyRedPoint", "showImpeachRedPoint", "GetGuildGuid_ByName", "GetGuildId_ByName",
          "GetSelfGuildLeaderGuid", "GetSelfGuildInfo", "GetGuidByIndex", "GetGuildOnlineCount",
          "GetOnlineGuidByIndex", "GetGuildGuidList", "GetMemberInfoByGuid", "GetSortedMemberInfoByIndex",
          "SortMemberList_ByDefault", "SortMemberList_ByName", "SortMemberList_ByNameOpposite",
          "SortMemberList_ByLevel", "SortMemberList_ByLevelOpposite", "SortMemberList_BySchool",
          "SortMemberList_BySchoolOpposite", "SortMemberList_ByPosition", "SortMemberList_ByPositionOpposite",
          "SortMemberList_ByContribution", "SortMemberList_ByContributionOpposite",
          "SortMemberList_ByJoinTime", "SortMemberList_ByJoinTimeOpposite", "SortMemberList_ByOutLineTime",
          "SortMemberList_ByOutLineTimeOpposite", "GetSortMemberListCount", "SortMemberList_ByStr",
          "GetApplicationInfoByIndex", "GetApplicationCount", "GetMemberPosition", "GetFactionEventCOunt",
          "GetFactionEventByIndex", "PermissionEnumToInt", "StatusEnumToInt", "GetGuildBriefInfoList",
          "SearchGuildByStr", "ClearSearchList", "GetGuildCount", "GetGuildInfoByGuid",
          "IsApplyFactionByGuid", "GetBlackList", "IsRoleInBlackList", "SendToBlackList",
          "GetBlackPlayerGuidByName", "SetLockIndex", "SetCopyedName", "SetCopyedGuid", "GetLockIndex",
          "GetRealSendContent", "isShield_Channel", "AddSysMsg", "SaveEmojShortCut", "GetMsgWithoutEmoj",
          "ExchangeEmoij", "AddSendItemInfo", "OnSendChatMsg_ClientLocal", "GetQueryPlayerInfo",
          "GetEmojBagCount", "GetEmojKeyByIndex", "GetEmojTime", "GetMsgByType_WithIndex", "GetTypeCount",
          "GetAllChannelMsgByType_WithIndex", "GetAllChannelCount", "CheckSystemBroadCast", "MatchListSort",
          "GetCurSystemBroadMsgContext", "isHaveBroadCastNtf", "GetSystemBroadCastPos",
          "CheckBottomSystemBroadCast", "GetGroupGuids", "IsMyFriend", "IsStranger", "IsInBlackList",
          "IsRoleOnline", "GetMsgDataByGuid", "GetContactRoleInfoByGuid", "GetContactDeatilInfoByGuid",
          "ClearChatContent", "GetFriendChatSystemConfig", "SaveFriendChatRecord", "GetCanGivePresent",
          "SetFriendReddotState", "GetFriendReddotState", "SetChattingTargetId", "IsGroupHasRedPoint",
          "IsNewMessageRemind", "GetOnlineFriends", "GetMyDeclaration", "SendUpdateDeclaration",
          "SendDiscipleVote", "GetDisciplePlayers",
          // Activities, exam, ladder, exchange and the login's game data.
          "SetRedPointOption", "GetRedPointOption", "GetRedPointOptionByTyoe", "GetDay", "isOpen_Activity",
          "GetCurrentDayActivityList", "GetCurrentTimeActivity", "GetCurrentDayAllActivityListCount",
          "GetLimitTimeActivityListCount", "GetDailyActivityListCount", "GetFestivalActivityListCount",
          "GetCurrentLevelActivityListCount", "GetNotOpenActivityListCount",
          "GetCurrentDayAllActivity_ByIndex", "GetLimitTimeActivity_ByIndex", "GetDailyActivity_ByIndex",
          "GetFestivalActivity_ByIndex", "GetCurrentLevelActivity_ByIndex", "GetNotOpenActivity_ByIndex",
          "SetIsShow", "GetLiveness", "isShowPoint", "GetFactionActivityList", "GetDay7ActivityList",
          "GetDay7PrizeAct", "GetActivityCountByType", "GetActivityListByType", "GetServerTime",
          "GetActivity", "OnReqNoobActGetPrize", "GetExamBeginData", "GetExamQuestionData",
          "SendRefreshPlayers", "GetPlayersInfo", "GetLadderData", "SendChallenge", "GetSeatByID",
          "GetLadderRecordList", "GetLastRefreshTime", "SetLastRefreshTime", "GetRankReward", "OpenShopByID",
          "LoadCommerceData", "GetMainType", "GetMainTypeWithoutXml", "GetSubtype", "GetSubtypeWithoutXml",
          "GetExchangeItemRealtimeInfo", "GetShowExchangeItems", "GetCanSellItems", "GetGameDataServerName",
          "SetGameDataInputLimit", "GetGameDataInputLimit", "SetGameDataGroupID", "GetGameDataGroupID",
          "SetGameDataServerName", "SetGameDataServerIndex", "GetGameDataServerIndex", "SetGameDataAreaID",
          "GetGameDataAreaID", "SetGameDataLastSelectRole", "GetGameDataLastSelectRole",
          "SetCurrentEnterPlayer", "GetCurrentEnterPlayer", "SetFangChenMi", "GetFangChenMi",
          "SetGameDataLastEnterRole", "GetGameDataLastEnterRole", "GetRoleBriefInfos", "SetRoleBriefInfos",
          "FindRoleBriefByID", "FindRoleBriefInfoByName"}},
        {"Logic_define.item_equip_site", {"site_weapon", "site_mount", "site_equip_end"}},
        {"Logic_define.item_attr", {"item_att_pos", "item_warehouse_move", "item_att_max"}},
        {"Logic_define.item_type", {"item_type_null", "item_type_task", "item_type_max"}},
        {"Logic_define.pet_container_type", {"pet_panel", "pet_warehouse"}},
        {"PetEduSubType", {"EduSubType_Edu", "EduSubType_Count"}},
        {"TransferType", {"kTransferToDrama", "kTransferToQuest", "kTransferToAny"}},
        // Payment and share.
        {"PayType", {"None", "AliPay", "WeChat", "OtherType"}},
        {"SharePlatform", {"QQ", "WEIXIN_CIRCLE", "MORE", "Count"}},
        {"pvp_entry_type", {"pvp_entry_none", "pvp_entry_away", "pvp_entry_later", "pvp_entry_at_once"}},
        {"Logic_define.rank_list_type", {"rank_list_fight", "rank_list_ladder", "rank_list_total"}},
        // Role attribute ids.
        {"Logic_define.role_attr", {"role_level", "role_hp_store", "role_dyn_value99", "role_attr_max"}},
        {"Logic_define.role_attr_ext", {"role_exp", "role_gold", "role_fund", "role_attr_ext_max"}},
        // Guild jobs, permissions and member states.
        {"guild_member_job",
         {"guild_member_job_begin", "guild_member_normal", "guild_member_leader", "guild_member_job_end"}},
        {"guild_permission",
         {"guild_permission_invite", "guild_permission_forbid_talk", "guild_permission_pharmacy",
          "guild_permission_join", "guild_permission_normal_default"}},
        {"guild_member_status",
         {"guild_member_daily_active", "guild_member_weekly_active", "guild_member_impeach_agree",
          "guild_member_impeach_all"}},
    };
    // Returning a reference to the static avoids copying several hundred strings, and the
    // reference stays valid for the loop in the test that walks it. Callers get it const, so no
    // test can change the table for the next one.
    return names;
}

// Lines bound by a later layer, with the layer that binds them: none is left.
const std::map<Name, std::string>& Pending()
{
    // The key is the pair of global and function name, the value the name of the layer that is to
    // bind it. A row here does not excuse a name from the check: with a row such as {{"LD",
    // "GetDay"}, "activities"} the first test fails with "LD.GetDay is still pending for
    // activities", whether or not the function is bound. Empty is therefore the one state in which
    // that test can pass.
    static const std::map<Name, std::string> pending = {};
    // An empty map is a normal result, and the caller's loop then simply does nothing.
    return pending;
}

// Each form of the overloaded functions, as the arguments of a call that only it takes (or that the one
// form with defaults standing for several takes).
struct Forms
{
    // The global the function hangs from, spelled as in Promised. It is kept apart from the
    // function name because the probe takes the two as separate arguments, and they are joined
    // with a dot just for the failure text.
    std::string global;
    // The name shared by all the forms in the row. Each function in this table also stands in
    // Promised under the same global, so a missing registration shows up in the first test by its
    // name, and a failure here can be read as a question of arguments. Keep that up when adding a
    // row.
    std::string name;
    // One string for each call, holding just what goes between the parentheses, written as Lua:
    // text in single quotes, numbers and booleans bare, enumeration values by their full name. For
    // example "1, 600, 'p'" under CL and StartPay stands for CL.StartPay(1, 600, 'p'). Single
    // quotes spare the C++ literals any escaping.
    std::vector<std::string> calls;
};

// A row lists a function once with all its calls, and the rows are tried in the order written,
// unlike Promised, which is walked in key order. Nothing removes or reports a repeated row; it
// would just be tried again. When a function gains another form, add a call that the present forms
// refuse, because a call that an older form also takes would pass even if the new form were never
// bound.
const std::vector<Forms>& Overloads()
{
    // The calls separate forms in three ways. By count: StartPay takes three arguments or four. By
    // the type or order of arguments: OnSetAutoFightSkill takes "true, 3" and "3, true", and
    // GetSurprisePosXByGuid takes the text '5' and the number 5. By enumeration:
    // RegisterAttributeEvent starts with a value of role_attr or of role_attr_ext. OnPaySuccess
    // mixes them: three, four and six arguments, where the two calls with six differ just in the
    // last, PayType.WeChat against '1'. Changing a literal's type, say 5 to '5', may thus move a
    // call to another form.
    static const std::vector<Forms> overloads = {
        {"CL", "SendNotify", {"NOTIFY.ShowMessageBubble", "NOTIFY.ShowMessageBubble, 'a', 2"}},
        {"CL", "FString", {"1", "1, 'a', 2"}},
        {"CL", "GString", {"1", "1, 'a', 2"}},
        {"CL", "SetRoleVisible", {"'5', true, eRoleType.Player", "'5', true", "eRoleType.Pet, false"}},
        {"CL", "RoleTurnDirByGUID", {"'5', eDirection8.Left", "'5', 6"}},
        {"CL",
         "RegisterAttributeEvent",
         {"Logic_define.role_attr.role_level, 'n', 's', 'm'",
          "Logic_define.role_attr_ext.role_gold, 'n', 's', 'm'", "0, 'n', 's', 'm', true"}},
        {"CL",
         "UnRegisterAttributeEvent",
         {"Logic_define.role_attr.role_level, 'n', 's', 'm'",
          "Logic_define.role_attr_ext.role_gold, 'n', 's', 'm'", "0, 'n', 's', 'm', false"}},
        {"CL", "OnSetAutoFightSkill", {"true, 3", "3, true"}},
        {"CL", "StartPay", {"1, 600, 'p'", "1, 600, 'goods', 'p'"}},
        {"CL",
         "OnPaySuccess",
         {"6.0, PayType.AliPay, 60.0", "'u', 'o', 'i', 6", "'u', 'o', 'i', 6, 60, PayType.WeChat",
          "'u', 'o', 'i', 6, 60, '1'"}},
        {"LD",
         "GetItemInfoInBag",
         {"5", "Logic_define.item_type.item_type_equip, 1, 0",
          "0, Logic_define.container_type.container_type_bag", "Logic_define.item_equip_site.site_weapon"}},
        {"LD", "GetItemGuidByid", {"7", "7, Logic_define.container_type.container_type_bag"}},
        {"LD", "GetSurprisePosXByGuid", {"'5'", "5"}},
        {"LD", "GetSurprisePosYByGuid", {"'5'", "5"}},
        {"LD", "GetSurpriseMapIdByGuid", {"'5'", "5"}},
        {"LD", "GetItemIdByGuid", {"'5'", "5"}},
        {"LD",
         "GetItemAttrByIndex",
         {"Logic_define.item_attr.item_att_pos, Logic_define.item_equip_site.site_weapon",
          "Logic_define.item_attr.item_att_pos, 0, Logic_define.container_type.container_type_bag"}},
        {"LD",
         "GetItemIdByIndex",
         {"0, Logic_define.container_type.container_type_bag", "Logic_define.item_equip_site.site_weapon"}},
        {"LD", "CheckRedPointCanEmbed", {"5", "5, 6"}},
        {"LD", "GetMemberInfoByGuid", {"'5'", "5"}},
        {"LD", "GetMemberPosition", {"7", "guild_member_job.guild_member_leader"}},
        {"LD", "GetGuildInfoByGuid", {"'5'", "5"}},
        {"LD", "IsApplyFactionByGuid", {"'5'", "5"}},
        {"LD", "GetActivity", {"1, 2", "2"}},
        {"LD", "GetPetGUIDs", {"'5'", ""}},
        {"LD", "GetQuestShowInfo", {"3", "1, 3"}},
        {"LD", "StartAutoMove", {"4", "4, 10, 12"}},
    };
    // The rows hold std::string members, so the reference saves copying them all; the static keeps
    // them alive after the return.
    return overloads;
}

// The class adds nothing to its base; it gives these tests a suite name of their own while they
// use the base's StartBoxes and script. GoogleTest makes a new fixture object for every TEST_F, so
// neither test can rely on what the other has started, and they can run alone or in any order.
class ScriptFaceCompleteTest : public MessageBoxTest
{
};

// The test takes one snapshot of the names bound in the main Lua state and looks up each promised
// global and member in it. The check runs one way: a name that is bound but not in Promised is not
// reported, which is what lets the DB and CFG rows hold just a few names. It proves that a name is
// registered, not that a call to it works; the forms of overloaded functions are tried in the next
// test.
TEST_F(ScriptFaceCompleteTest, EveryPromisedFunctionIsRegisteredUnderItsGlobalAndNoneIsPending)
{
    // This has to come first, as everything below reads the script object and its state. A fatal
    // assertion inside a helper ends just the helper and not the test that called it, so without
    // the macro a failed start would be followed by lookups in a state that was never set up.
    ASSERT_NO_FATAL_FAILURE(StartBoxes());
    // ASSERT and not EXPECT, because the pointer is dereferenced a few lines below: a null state
    // must end the test here with a readable failure and not crash the whole test program.
    ASSERT_NE(script->GetMainState(), nullptr);
    // Here name is the whole pair from the map's key, so first is the global and second the
    // function, while layer is the text stored with it. The loop stands before the lookups so that
    // pending names are reported ahead of any missing ones.
    for (const auto& [name, layer] : Pending())
    {
        // ADD_FAILURE marks the test as failed but does not leave it, so each pending name gets
        // its own message and the registration check below still runs in full.
        ADD_FAILURE() << name.first << "." << name.second << " is still pending for " << layer;
    }
    // The list is taken after StartBoxes and is not refreshed, so it holds what was bound by this
    // moment. A binding that is made later, for instance on first use, would be reported as
    // missing. Each entry is a pair of global and member, the same shape as Name, which lets it be
    // compared with the promised names directly.
    const std::vector<Name> registered = Platform::Lua::ListBoundNames(*script->GetMainState());
    // The set turns each lookup into a short tree search; scanning the vector again for each of
    // the many promised names would compare far more strings. It also merges equal pairs, so count
    // can give just 0 or 1, and a name that the list holds twice still counts as 1. The checks
    // below therefore say whether a name is present, not how often it was bound.
    const std::set<Name> bound(registered.begin(), registered.end());
    // The map is walked in the byte order of its keys, not in the order of the table: AudioType
    // comes before CFG and CL, and names with a small first letter, such as eRoleType and
    // guild_permission, come last. Failure messages follow that order.
    for (const auto& [global, names] : Promised())
    {
        // The global is looked up as an entry of its own, apart from its members. For AudioType
        // with its four members this makes five lookups in all. EXPECT lets the loop go on, so a
        // global that is missing altogether gives this message followed by one for each of its
        // names; when reading such a run, start with the "no global" line. The 1u matches the
        // unsigned type that count returns and avoids a comparison between signed and unsigned.
        EXPECT_EQ(bound.count({global, ""}), 1u) << "no global " << global;
        // A row with no names would skip this loop, leaving the global's own entry as the sole
        // check for it.
        for (const std::string& name : names)
        {
            // The match is exact, including case and the unusual spellings in the table:
            // SaveSyatemSetting, GetFactionEventCOunt and GteInfoBy_Guid must be bound letter for
            // letter. Tidying a spelling on just one side makes this line fail. The global is part
            // of the key, so GetPetData is checked three times, under CL, GameGeneralScriptUtility
            // and LD, and being bound under one does not satisfy the others.
            // CorrectEquipAttFightValue, in contrast, is asked for under GameGeneralScriptUtility
            // and not under CL.
            EXPECT_EQ(bound.count({global, name}), 1u) << "not registered: " << global << "." << name;
        }
    }
}

// The list of bound names used by the test above shows a function once, however many forms it has,
// so a lost form would go unnoticed there. This test closes that gap by putting each call from
// Overloads to the probe, and then checks with two calls that must be refused that the probe's yes
// means something.
TEST_F(ScriptFaceCompleteTest, EveryFormOfAnOverloadedFunctionTakesItsArguments)
{
    // The fixture is new for this test, so the start is repeated here; the macro again stops the
    // test if the start fails, before the state is used.
    ASSERT_NO_FATAL_FAILURE(StartBoxes());
    // A reference, as the probe works on the live state in which the functions and the
    // enumerations named in the calls are bound. Some of those enumerations, such as NOTIFY,
    // eDirection8 and Logic_define.container_type, do not appear in Promised, so these calls are
    // the one place in the two tests that depends on them.
    Platform::Lua::LuaState& state = *script->GetMainState();
    // Rows are independent of each other, and a failure in one does not keep the next from being
    // tried.
    for (const Forms& forms : Overloads())
    {
        // Each form is tried separately, so a function with four calls, such as GetItemInfoInBag,
        // can fail for one and pass for the other three, and the output shows which.
        for (const std::string& call : forms.calls)
        {
            // The arguments travel as text and are not built in C++, so the table can hold calls
            // of any length and type in one list of strings. The message puts the call back
            // together as a script would write it, for example CL.OnSetAutoFightSkill(3, true),
            // which can be searched for in the table as it stands between the parentheses.
            EXPECT_TRUE(Platform::Lua::AcceptsArguments(state, forms.global, forms.name, call))
                << forms.global << "." << forms.name << "(" << call << ")";
        }
    }
    // The probe tells forms apart: a call no form takes is refused.
    EXPECT_FALSE(Platform::Lua::AcceptsArguments(state, "CL", "StartPay", "1, 600"));
    // StartAutoMove is listed with one argument or with three, so the two given here fall between
    // its forms, just as the two given to StartPay above fall short of its three or four. Without
    // these refusals a probe that answered yes to everything would pass the whole loop. One case
    // is taken from CL and one from LD. If either function ever gains a form with two arguments,
    // its case must be replaced by another call that no form takes.
    EXPECT_FALSE(Platform::Lua::AcceptsArguments(state, "LD", "StartAutoMove", "4, 10"));
}

} // namespace
} // namespace CorvaTest
