// The enumerations the script faces take and give, as a LuaJIT state with the production registrations
// (the game's, the tables', the GUI's and the message ids') shows them to scripts: every member under its
// name with its number, and no member more.

#include "framework/gui/script/GUIBindings.h"
#include "game/script/GameScriptEnums.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

// Checks script enumerations by a round trip: a row's member text is stripped to bare names, the
// Lua function EnumText looks these up in the bound state and writes them back with their numbers
// and a count, and the answer must equal the text built from the row. The state must hold the
// bindings and EnumText before the first query, which SetUp sees to. A wrong number, a lost name
// and an extra member each change the answer, so one string comparison covers all three.
struct EnumCase
{
    // A path walked from _G with dots between the tables: "Logic_define.role_attr_ext" is read as
    // a member of the table Logic_define. A path that leads nowhere is answered with "missing".
    std::string global;  // the script's name of the enumeration
    // Exactly one space parts two members, also where a literal goes on in the next line, because
    // Names steps one character past each member.
    std::string members; // "Name=value ...", every member
};

// Counts what a script can read of an enumeration: members by their numbers, in no fixed order.
constexpr const char* kDump = R"lua(
function EnumText(path, names)
  local e = _G
  for part in path:gmatch("[^.]+") do e = e and e[part] end
  if e == nil then return "missing" end
  local out = {}
  for name in names:gmatch("%S+") do
    local v = e[name]
    out[#out + 1] = name .. "=" .. (v == nil and "nil" or tostring(v:ToInt()))
  end
  local count = 0
  for _, v in pairs(e) do
    if type(v) == "userdata" then count = count + 1 end
  end
  return table.concat(out, " ") .. " #" .. count
end)lua";

class ScriptFaceEnumerationsTest : public ScriptFaceFixture<::testing::Test>
{
protected:
    void SetUp() override
    {
        ScriptFaceFixture::SetUp();
        CorvaFramework::BindGUIScriptAPI(state);
        CorvaGame::BindGameScriptEnums(state);
        // EnumText is a global function, so it outlives the chunk that defines it. The chunk
        // returns nothing, which Lua() hands back as "error: nil"; the result is left unread for
        // that reason.
        Lua(kDump);
    }
    // "a=1 b=2" as the dump gives it for these members, with the member count.
    static std::string Expected(const std::string& members)
    {
        // One '=' stands for one member: "DonotNeedSure=0 NeedSure=1" counts 2 and becomes
        // "DonotNeedSure=0 NeedSure=1 #2". The count is right only for a row that names the whole
        // enumeration.
        int count = 0;
        // The step past the sign just found keeps find from meeting the same one again.
        for (size_t at = 0; (at = members.find('=', at)) != std::string::npos; ++at)
        {
            ++count;
        }
        return members + " #" + std::to_string(count);
    }
    // Cuts off the values and keeps the order: "Player=0 Npc=1" becomes "Player Npc", the list
    // EnumText splits at its spaces.
    std::string Names(const std::string& members)
    {
        std::string names;
        for (size_t start = 0; start < members.size();)
        {
            const size_t eq = members.find('=', start);
            // No space follows the last member, so find gives npos and min turns it into the size;
            // start then lies past the end and the loop stops.
            const size_t end = std::min(members.find(' ', start), members.size());
            names += (names.empty() ? "" : " ") + members.substr(start, eq - start);
            start = end + 1;
        }
        return names;
    }
};

TEST_F(ScriptFaceEnumerationsTest, EveryMemberHasItsNumber)
{
    // EnumText answers in the order it is asked, so a row may list its members in any order. The
    // numbers need not be consecutive either: WrapMode goes from 4 to 8.
    const std::vector<EnumCase> cases = {
        {"MessageBoxType", "DonotNeedSure=0 NeedSure=1"},
        {"MessageBoxStyle", "Basic=0 Intensive=1 Opposite=2 NoCoverClose=3 GreenBtn=4 ForceSure=5"},
        {"MessageBoxTimeDownPosition", "TopLeft=0 CancleBtn=1 SureBtn=2"},
        {"SystemSetting", "BasicSetting=0 GameSetting=1 ChatSetting=2"},
        {"SystemSetting_BasicSetting",
         "openFightMusic=0 fightMusicVolume=1 openBgMusic=2 bgMusicVolume=3 openSoundEffect=4 "
         "soundEffectVolume=5 "
         "openSpeakVoice=6 speakVolume=7 openSceneEffect=8 effectQuality=9 refreshFrameRate=10 "
         "playerCount_Screen=11 shieldOtherPlayer=12 shieldOtherPlayerPet=13"},
        {"SystemSetting_GameSetting",
         "receiveTrade=0 receiveTeam=1 receivePK=2 receiveEnsureEscape=3 receiveIngotExBinldIngot=4 "
         "receivePowerSaveMode=5 receiveViewedInfo=6 receiveBeFriends=7 receiveStrangerMsg=8 "
         "receiveGoldExBinldGold=9 consumeTips=10"},
        {"SystemSetting_ChatSetting",
         "voice_CurrentChannel=0 voice_FactionChannel=1 voice_WorldChannel=2 voice_TeamChannel=3 "
         "voice_SchoolChannel=4 voice_TrumpetChannel=5 shield_CurrentChannel=6 shield_FactionChannel=7 "
         "shield_WorldChannel=8 shield_TeamChannel=9 shield_SchoolChannel=10 shield_TrumpetChannel=11 "
         "shield_PrivateChat=12 showInfoWithLevel_recruitChannel=13"},
        {"AudioType", "BGM=0 FIGHT_BGM=1 EFFECT=2 SPEAK=3"},
        {"eRoleType", "Player=0 Npc=1 Pet=2 Actor=3 Puppet=4 Count=5"},
        {"eDirection8", "Up=0 RightUp=1 Right=2 RightDown=3 Down=4 LeftDown=5 Left=6 LeftUp=7 Max=8 None=9"},
        {"WrapMode", "Default=0 Once=1 Loop=2 PingPong=4 ClampForever=8"},
        {"pvp_entry_type", "pvp_entry_none=0 pvp_entry_away=1 pvp_entry_later=2 pvp_entry_at_once=3"},
        {"pvp_battlefield_count_down_type",
         "pvp_battlefield_count_down_none=0 pvp_battlefield_count_down_sign_up=1 "
         "pvp_battlefield_count_down_entry=2 pvp_battlefield_count_down_fight_start=3 "
         "pvp_battlefield_count_down_fight_end=4"},
        {"pvp_fight_camp_type",
         "pvp_fight_camp_none=0 pvp_fight_camp_red=1 pvp_fight_camp_blue=2 pvp_fight_camp_total=3"},
        {"PayType", "None=0 AliPay=1 WeChat=2 Wft=3 QQPay=4 NetBank=5 AppStore=6 OtherType=7"},
        {"SharePlatform",
         "QQ=0 SINA=1 WEIXIN=2 WEIXIN_CIRCLE=3 QZONE=4 EMAIL=5 SMS=6 FACEBOOK=7 TWITTER=8 WEIXIN_FAVORITE=9 "
         "GOOGLEPLUS=10 RENREN=11 TENCENT=12 DOUBAN=13 FACEBOOK_MESSAGER=14 YIXIN=15 YIXIN_CIRCLE=16 "
         "INSTAGRAM=17 PINTEREST=18 EVERNOTE=19 POCKET=20 LINKEDIN=21 FOURSQUARE=22 YNOTE=23 WHATSAPP=24 "
         "LINE=25 FLICKR=26 TUMBLR=27 ALIPAY=28 KAKAO=29 DROPBOX=30 VKONTAKTE=31 DINGTALK=32 MORE=33 "
         "Count=34"},
        {"Logic_define.role_attr_ext",
         "role_exp=0 role_ingot=1 role_bind_ingot=2 role_integral=3 role_gold=4 role_bind_gold=5 "
         "role_gold_deposit=6 role_mentor_value=7 role_pvp_score=8 role_honor=9 role_adventure=10 "
         "role_contrb=11 role_fund=12 role_attr_ext_reserved5=13 role_attr_ext_reserved6=14 "
         "role_attr_ext_reserved7=15 role_attr_ext_reserved8=16 role_attr_ext_reserved9=17 "
         "role_attr_ext_reserved10=18 role_attr_ext_max=19"},
        {"UM", "None=999999 OnElementCreateFinsh=1000000 OnScriptRefresh=1000001 "
               "OnEnhanceScrollViewSelectStateChange=1000002 TipsClosed=1000003 OnCloseNpcDialogUI=1000004 "
               "Count=9999999"},
    };
    for (const EnumCase& c : cases)
    {
        // A member the script lacks reads "name=nil", and a third member in MessageBoxType would
        // end the answer in "#3" instead of "#2". A failing row doesn't stop the rows after it.
        EXPECT_EQ(Lua("return EnumText('" + c.global + "', '" + Names(c.members) + "')"), Expected(c.members))
            << c.global;
    }
}

// The long enumerations: the members the faces name, their ends, and the member count.
TEST_F(ScriptFaceEnumerationsTest, LongEnumerationsKeepTheirNumbersAndSize)
{
    struct LongCase
    {
        std::string global;
        std::string members;
        // The size of the whole enumeration, not of the list above it; a negative number leaves
        // the size unchecked.
        int count;
    };
    // The sizes of GM and NOTIFY agree with their ends: None plus 10000000 to 10000228 is 1 + 229
    // = 230, and 10000228 to 10000408 is 181. The numbers of role_attr have gaps, 440 members
    // reaching up to 499.
    const std::vector<LongCase> cases = {
        {"GM",
         "None=9999999 StartUp=10000000 MessageBox=10000052 MessageListBox=10000053 ShowForm=10000088 "
         "ShowWnd=10000089 CloseWnd=10000090 EquipTransferSuccess=10000227 Count=10000228",
         230},
        {"NOTIFY",
         "None=10000228 OpenWnd=10000229 MessageBoxSure=10000257 MessageBoxCancel=10000258 "
         "MessageBoxTimeEnd=10000259 LuaSDKCall=10000407 Count=10000408",
         181},
        {"Logic_define.role_attr",
         "role_level=0 role_job=2 role_phy_atk=59 role_mag_atk=61 role_phy_burst_rate=75 "
         "role_mag_burst_rate=78 "
         "role_att_reserved1_pct=107 role_att_reserved10_pct=116 role_dyn_att0=300 role_dyn_value0=301 "
         "role_dyn_att99=498 role_dyn_value99=499",
         440},
        // Only its first two members are named here; their count belongs to the animation tables.
        {"eRoleMovement", "NONE=-1 STAND_W1=0", -1},
    };
    for (const LongCase& c : cases)
    {
        const std::string text = *Lua("return EnumText('" + c.global + "', '" + Names(c.members) + "')");
        if (c.count < 0)
        {
            // The count follows the last " #", so cutting there leaves the names and numbers to
            // compare.
            EXPECT_EQ(text.substr(0, text.rfind(" #")), c.members) << c.global;
            continue;
        }
        // Expected() can't serve here, as it would count the 9 names listed for GM and not its 230
        // members.
        EXPECT_EQ(text, c.members + " #" + std::to_string(c.count)) << c.global;
    }
}

} // namespace
} // namespace CorvaTest
