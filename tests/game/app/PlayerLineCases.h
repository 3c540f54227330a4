#pragma once
// Lines a hostile or a sound player may write, with the links the rich text may find in each once it
// has passed the player-text gate (link names as the rich text reports them on a click).

#include <string>
#include <vector>

namespace PlayerLines
{

struct Line
{
    std::string what;
    std::string text;
    std::vector<std::string> links;
};

// 65,000 bytes of a size tag around one letter.
inline std::string HugeSizeLine()
{
    std::string line;
    while (line.size() + 19 <= 65000)
    {
        line += "<size=9999>W</size>";
    }
    return line + std::string(65000 - line.size(), 'W');
}

inline std::vector<Line> Lines()
{
    const std::string item = "#ITEMLINK<STR:【剑】,OWERGUID:4294967301,ITEMGUID:500,ITEMGRADE:3>#";
    return {
        {"window through an offset",
         "#SHOW#OFFSET<X:0,Y:0OFFSETEND>#UI<STR:click,UIWndName:RechargeUI>#",
         {}},
        {"NPC walk through an offset", "#NPC#OFFSET<X:0,Y:0OFFSETEND>#LINK<STR:go,NPCID:7>#", {}},
        {"window through a colour", "#COLORCOLORSHOWUI<STR:go,UIWndName:RechargeUI,Z:##", {}},
        {"player link with walking keys",
         "#UILINK<WND:playerName,STR:Lu,UIWndName:RechargeUI,NPCID:7,MAPID:1,X:2,Y:3>#",
         {}},
        {"size tag", "<size=9999>W</size>", {}},
        {"quad tag", "<quad size=9999 width=99 height=99/>", {}},
        {"offset", "#OFFSET<X:-9999,Y:9999>far awayOFFSETEND>#", {}},
        {"65,000 bytes of size tags", HugeSizeLine(), {}},
        {"ill-formed UTF-8",
         "\xC0\xAF<\xFF#UILINK<WND:playerName,STR:Lu>#\xFE\xE4\xBD",
         {"WND:playerName,STR:Lu"}},
        {"item link", "看" + item, {"STR:【剑】,OWERGUID:4294967301,ITEMGUID:500,ITEMGRADE:3"}},
        {"voice record", "#RECORDLINK<RecordName:k_20270102.wav>#", {"RecordName:k_20270102.wav"}},
        {"player link", "hi #UILINK<WND:playerName,STR:Lu>#", {"WND:playerName,STR:Lu"}},
        {"team application",
         "入队啦 #UILINK<WND:申请入队,PARAM:Lu;7;30;60,STR:申请入队(2/5)>#",
         {"WND:申请入队,PARAM:Lu;7;30;60,STR:申请入队(2/5)"}},
        {"emoji between links",
         "#UILINK<WND:playerName,STR:Bo>##FACE<X:1,Y:2>#" + item,
         {"WND:playerName,STR:Bo", "STR:【剑】,OWERGUID:4294967301,ITEMGUID:500,ITEMGRADE:3"}},
    };
}

} // namespace PlayerLines
