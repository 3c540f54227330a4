#pragma once
// The share tools an analytics plugin owns: a text with a picture and a link shared to social
// platforms. Every operation does nothing in this base.

#include <cstdint>
#include <string>
#include <vector>

namespace CorvaGame
{

// The share SDK's platform numbers.
enum class SharePlatform : int32_t
{
    QQ = 0,
    SINA = 1,
    WEIXIN = 2,
    WEIXIN_CIRCLE = 3,
    QZONE = 4,
    EMAIL = 5,
    SMS = 6,
    FACEBOOK = 7,
    TWITTER = 8,
    WEIXIN_FAVORITE = 9,
    GOOGLEPLUS = 10,
    RENREN = 11,
    TENCENT = 12,
    DOUBAN = 13,
    FACEBOOK_MESSAGER = 14,
    YIXIN = 15,
    YIXIN_CIRCLE = 16,
    INSTAGRAM = 17,
    PINTEREST = 18,
    EVERNOTE = 19,
    POCKET = 20,
    LINKEDIN = 21,
    FOURSQUARE = 22,
    YNOTE = 23,
    WHATSAPP = 24,
    LINE = 25,
    FLICKR = 26,
    TUMBLR = 27,
    ALIPAY = 28,
    KAKAO = 29,
    DROPBOX = 30,
    VKONTAKTE = 31,
    DINGTALK = 32,
    MORE = 33,
    Count = 34,
};

class SharePluginTools
{
public:
    virtual ~SharePluginTools() = default;

    virtual void OnInit(const std::string& paras) { (void)paras; }
    virtual void Share() {}
    virtual void ShareWithImgAndBoard(const std::vector<SharePlatform>& platforms, const std::string& text,
                                      const std::string& imagePath, const std::string& title,
                                      const std::string& targetUrl)
    {
        (void)platforms, (void)text, (void)imagePath, (void)title, (void)targetUrl;
    }
    virtual void ShareWithImgNoBoard(SharePlatform platform, const std::string& text,
                                     const std::string& imagePath, const std::string& title,
                                     const std::string& targetUrl)
    {
        (void)platform, (void)text, (void)imagePath, (void)title, (void)targetUrl;
    }
};

} // namespace CorvaGame
