#pragma once
// The window script "MainUI" and the functions of it that the social and guild managers' confirmation
// boxes name as their confirm, cancel and countdown-end answers. The message-box manager calls the named
// function with the box's record text; a function the script lacks is simply not called. Nothing the
// functions return matters: the answers come back as window notifications or script-API calls.

namespace CorvaGame::MainUI
{

inline constexpr char Script[] = "MainUI";

// Team invitation; message key: the inviter's name.
inline constexpr char OnConfirmBeTeamInvite[] = "OnConfirmBeTeamInvite";
inline constexpr char OnRefuseBeTeamInvite[] = "OnRefuseBeTeamInvite";
// An application to the own team; message key: the applicant's name.
inline constexpr char OnTeamJoinCallBackYES[] = "OnTeamJoinCallBackYES";
inline constexpr char OnTeamJoinCallBackNO[] = "OnTeamJoinCallBackNO";
// A request to take over the lead; message key: the proposer's name.
inline constexpr char OnTeamApplyLeaderCallBackYES[] = "OnTeamApplyLeaderCallBackYES";
inline constexpr char OnTeamApplyLeaderCallBackNO[] = "OnTeamApplyLeaderCallBackNO";
inline constexpr char OnTeamApplyLeaderCallBackTimeOut[] = "OnTeamApplyLeaderCallBackTimeOut";
// The leader calls the members back; message key: empty.
inline constexpr char OnTeamMemberCallBackYES[] = "OnTeamMemberCallBackYES";
inline constexpr char OnTeamMemberCallBackNO[] = "OnTeamMemberCallBackNO";
// The offer to use the return-to-team item; message key: item GUID, map id, x and logic z joined by ",".
inline constexpr char OnRoleReturnToTeamUseItemYes[] = "OnRoleReturnToTeamUseItemYes";
inline constexpr char OnRoleReturnToTeamUseItemNo[] = "OnRoleReturnToTeamUseItemNo";
// Adding back a player who added the own role; message key: that player's role id in decimal.
inline constexpr char OnBeAddedFriendConfirm[] = "OnBeAddedFriendConfirm";
inline constexpr char OnRefuseAddFriend[] = "OnRefuseAddFriend";
// A guild invitation; the answer comes back as NOTIFY.InviteJoinFaction with the answer byte.
inline constexpr char OnAgreeInviteGuid[] = "OnAgreeInviteGuid";
inline constexpr char OnDisagreeInviteGuid[] = "OnDisagreeInviteGuid";
// Marriage and divorce confirmations.
inline constexpr char OnMarryIsPromisedYes[] = "OnMarryIsPromisedYes";
inline constexpr char OnMarryIsPromisedNo[] = "OnMarryIsPromisedNo";
inline constexpr char OnMarryIsDivorceYes[] = "OnMarryIsDivorceYes";
inline constexpr char OnMarryIsDivorceNo[] = "OnMarryIsDivorceNo";
inline constexpr char OnMarryIsDivorce2Yes[] = "OnMarryIsDivorce2Yes";
inline constexpr char OnMarryIsDivorce2No[] = "OnMarryIsDivorce2No";
inline constexpr char OnMarryUseXiushuYes[] = "OnMarryUseXiushuYes";
inline constexpr char OnMarryUseXiushuNo[] = "OnMarryUseXiushuNo";
inline constexpr char OnMarryUseMoneyAnswerYes[] = "OnMarryUseMoneyAnswerYes";
inline constexpr char OnMarryUseMoneyAnswerNo[] = "OnMarryUseMoneyAnswerNo";

} // namespace CorvaGame::MainUI
