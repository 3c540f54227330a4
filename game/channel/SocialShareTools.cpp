/*
 * Turns a share request into a call on the share SDK and the SDK's later answer into a bubble for
 * the player. Both share methods pass their link through LinkToShare, turn platforms into plain
 * numbers and hand over a ResultCallback made from weak_from_this. The answer's number is cast
 * back to a platform and goes through one of two thin callbacks, which both end in
 * OnShareCallBack, where the status picks the text. Nothing is stored between request and answer.
 * The object must be owned by a shared_ptr, because otherwise the weak pointer is empty and the
 * answer is dropped.
 */
#include "game/channel/SocialShareTools.h"

#include <iterator>

#include "framework/log/CDebug.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "platform/sdk/ShareSdk.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using Platform::Sdk::ShareSdk;

// The two statuses OnShareCallBack tells apart from the rest; another value ends in the general
// failure bubble.
constexpr int32_t kShareSucceeded = 200;
constexpr int32_t kNotInstalled = 2008;

// The share SDK cannot share a link without a picture: the link is dropped then.
std::string LinkToShare(const std::string& imagePath, const std::string& targetUrl)
{
    // With both the picture and the link empty nothing is lost, so that case passes through
    // without a log line.
    if (imagePath.empty() && !targetUrl.empty())
    {
        CDebug::Log("share with a link and no picture is not supported: shared without the link");
        return {};
    }
    return targetUrl;
}

// The result callback holds the tools weakly: a result after they are gone is dropped.
ShareSdk::Callback ResultCallback(std::weak_ptr<SocialShareTools> tools,
                                  void (SocialShareTools::*callback)(SharePlatform, int32_t,
                                                                     const std::string&))
{
    // The member pointer lets one lambda serve both callbacks. It captures no shared_ptr, so a
    // pending share does not prolong the life of the tools.
    return [tools = std::move(tools), callback](int32_t platform, int32_t status, const std::string& message)
    {
        // The locked pointer keeps the tools alive until the callback has returned.
        if (const std::shared_ptr<SocialShareTools> owner = tools.lock())
        {
            ((*owner).*callback)(static_cast<SharePlatform>(platform), status, message);
        }
    };
}

void ShowBubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, {GameGeneralScriptUtility::Boxed(text)});
}

} // namespace

std::string SharePlatformName(SharePlatform platform)
{
    // The platform's number is the index here, so the order must follow the enum: 4 gives "QZONE".
    // The table has 35 names, so 34 gives "Count", while 35 and -1 come back as "35" and "-1".
    static constexpr const char* kNames[] = {
        "QQ",         "SINA",         "WEIXIN",     "WEIXIN_CIRCLE", "QZONE",
        "EMAIL",      "SMS",          "FACEBOOK",   "TWITTER",       "WEIXIN_FAVORITE",
        "GOOGLEPLUS", "RENREN",       "TENCENT",    "DOUBAN",        "FACEBOOK_MESSAGER",
        "YIXIN",      "YIXIN_CIRCLE", "INSTAGRAM",  "PINTEREST",     "EVERNOTE",
        "POCKET",     "LINKEDIN",     "FOURSQUARE", "YNOTE",         "WHATSAPP",
        "LINE",       "FLICKR",       "TUMBLR",     "ALIPAY",        "KAKAO",
        "DROPBOX",    "VKONTAKTE",    "DINGTALK",   "MORE",          "Count"};
    const auto index = static_cast<int32_t>(platform);
    constexpr auto count = static_cast<int32_t>(std::size(kNames));
    return index >= 0 && index < count ? kNames[index] : std::to_string(index);
}

void SocialShareTools::ShareWithImgAndBoard(const std::vector<SharePlatform>& platforms,
                                            const std::string& text, const std::string& imagePath,
                                            const std::string& title, const std::string& targetUrl)
{
    const std::string link = LinkToShare(imagePath, targetUrl);
    std::vector<int32_t> numbers;
    numbers.reserve(platforms.size());
    for (SharePlatform platform : platforms)
    {
        numbers.push_back(static_cast<int32_t>(platform));
    }
    ShareSdk::OpenShareBoard(numbers, text, imagePath, title, link,
                             ResultCallback(weak_from_this(), &SocialShareTools::ShareWithBoardCallBack));
}

void SocialShareTools::ShareWithImgNoBoard(SharePlatform platform, const std::string& text,
                                           const std::string& imagePath, const std::string& title,
                                           const std::string& targetUrl)
{
    const std::string link = LinkToShare(imagePath, targetUrl);
    ShareSdk::DirectShare(static_cast<int32_t>(platform), text, imagePath, title, link,
                          ResultCallback(weak_from_this(), &SocialShareTools::ShareNoBoardCallBack));
}

void SocialShareTools::ShareWithBoardCallBack(SharePlatform platform, int32_t stCode,
                                              const std::string& errorMsg)
{
    OnShareCallBack(platform, stCode, errorMsg);
}

void SocialShareTools::ShareNoBoardCallBack(SharePlatform platform, int32_t stCode,
                                            const std::string& errorMsg)
{
    OnShareCallBack(platform, stCode, errorMsg);
}

void SocialShareTools::OnShareCallBack(SharePlatform platform, int32_t stCode, const std::string& errorMsg)
{
    if (stCode == kShareSucceeded)
    {
        ShowBubble("分享成功!");
        return;
    }
    // Only the not-installed text names the platform; the SDK's own message goes to the log, not
    // to the player.
    ShowBubble(stCode == kNotInstalled ? "应用未安装:" + SharePlatformName(platform)
                                       : std::string("分享失败!"));
    CDebug::Log("分享失败:{0}", errorMsg);
}

} // namespace CorvaGame
