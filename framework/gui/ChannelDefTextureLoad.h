#pragma once
// A distribution channel's own pictures: "ChannelDefAtlas.xml" beside plain picture files in the
// "ChannelDefTexture" folder. The preload reads the description, turns each listed picture into a texture
// cut into the GUI's sprites, and copies the rows into the GUI atlas and sprite animation tables as
// extension entries, so windows find the channel's pictures like any other atlas. Main thread.

#include <functional>
#include <optional>
#include <string>

#include "framework/base/Singleton.h"
#include "framework/message/BaseMessage.h"

class ChannelDefAtlas;

namespace CorvaFramework
{

class ChannelDefTextureLoad : public Singleton<ChannelDefTextureLoad>
{
public:
    using EndCall = std::function<void()>;

    static constexpr const char* FolderName = "ChannelDefTexture";
    static constexpr const char* AtlasFile = "ChannelDefAtlas.xml";
    // Pictures and the description file above this size are refused before they are read: a bound on
    // outside files, which are read and decoded whole (the buffer the reader fills is this size).
    static constexpr std::size_t MaxPictureBytes = 0x2000000;

    ChannelDefTextureLoad() = default;
    ~ChannelDefTextureLoad();
    ChannelDefTextureLoad(const ChannelDefTextureLoad&) = delete;
    ChannelDefTextureLoad& operator=(const ChannelDefTextureLoad&) = delete;

    // `endCall` runs once the preload is over, before the rows are copied. `inLoading` queues the task in
    // the loading module instead of running it on its own; a process preloads once standalone.
    void PreLoadRes(EndCall endCall, bool inLoading);
    void AddDataToDataPool();
    void ClearDataPool();
    void ClearResAndData();

    bool isrun = false;

    // The channel folder relative to the content roots ("/Resource/ChannelDefTexture/").
    static std::string ChannelFolder();
    // The description's path relative to the content roots.
    static std::string AtlasPath();
    // The row's picture path relative to the content roots; none (with a logged error) for an extension
    // other than "." and letters and digits.
    static std::optional<std::string> PicturePath(const ChannelDefAtlas& row);

private:
    void OnReloadConfig(const BaseMessage& message);
    void EndCall_();

    bool m_Registered = false;
};

} // namespace CorvaFramework
