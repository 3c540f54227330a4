#pragma once
// The share tools over the social share SDK: the share board for several platforms or a direct share
// to one. The result shows a bubble (sent as the ShowMessageBubble notification); a failure is also
// logged. Made shared, so that a result arriving after the tools are gone is dropped. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/channel/SharePluginTools.h"

namespace CorvaGame
{

// The member's name ("QZONE"); the number as text for a value no member has.
std::string SharePlatformName(SharePlatform platform);

class SocialShareTools : public SharePluginTools, public std::enable_shared_from_this<SocialShareTools>
{
public:
    void OnInit(const std::string& paras) override { (void)paras; }
    void ShareWithImgAndBoard(const std::vector<SharePlatform>& platforms, const std::string& text,
                              const std::string& imagePath, const std::string& title,
                              const std::string& targetUrl) override;
    void ShareWithImgNoBoard(SharePlatform platform, const std::string& text, const std::string& imagePath,
                             const std::string& title, const std::string& targetUrl) override;

    void AuthorizeCallBack(SharePlatform platform, int32_t stCode,
                           const std::map<std::string, std::string>& message)
    {
        (void)platform, (void)stCode, (void)message;
    }
    void DeleteAuthorizeCallBack(SharePlatform platform, int32_t stCode,
                                 const std::map<std::string, std::string>& message)
    {
        (void)platform, (void)stCode, (void)message;
    }
    void ShareWithBoardCallBack(SharePlatform platform, int32_t stCode, const std::string& errorMsg);
    void ShareNoBoardCallBack(SharePlatform platform, int32_t stCode, const std::string& errorMsg);
    void OnShareCallBack(SharePlatform platform, int32_t stCode, const std::string& errorMsg);
};

} // namespace CorvaGame
