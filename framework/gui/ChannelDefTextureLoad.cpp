/*
 * Brings a channel's own pictures into the GUI: it finds the atlas description under the resource
 * root, hands it to a loading task and then mirrors the resulting rows into the shared GUI atlas
 * and sprite animation pools as extension entries. PreLoadRes starts the task standalone or
 * through the loading module, with the same end callback, which copies the rows. A ReloadConfig
 * message repeats only that copy and does not read the pictures again. ChannelDefAtlasDataPool is
 * the source for both the copying and the cleaning up, so its rows have to stay until their
 * sprites are removed.
 */
#include "framework/gui/ChannelDefTextureLoad.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/LoadingChannelDefTextureTask.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/utility/PathConfinement.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"

namespace CorvaFramework
{

namespace
{

// "." followed by letters and digits only: the extension becomes part of a file name.
bool IsPlainExtension(const std::string& extension)
{
    // The size test comes first, so front() never meets an empty string and a lone "." is refused.
    // ".png" passes, ".tar.gz" does not. The unsigned char parameter keeps bytes above 127 within
    // the range isalnum accepts.
    return extension.size() > 1 && extension.front() == '.' &&
           std::all_of(extension.begin() + 1, extension.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The rows as they stand, so callbacks that reload the table cannot disturb the walk.
std::vector<std::shared_ptr<ChannelDefAtlas>> ChannelRows()
{
    // Each shared_ptr also keeps its row alive if the pool is emptied during the walk.
    std::vector<std::shared_ptr<ChannelDefAtlas>> rows;
    for (const auto& [key, row] : ChannelDefAtlasDataPool::Instance().Data())
    {
        (void)key;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

ChannelDefTextureLoad::~ChannelDefTextureLoad()
{
    if (m_Registered)
    {
        if (MessageModule* bus = Modules::Message())
        {
            bus->UnRegister(CorvaGame::GM::ReloadConfig,
                            OnMessage(this, &ChannelDefTextureLoad::OnReloadConfig));
        }
    }
}

std::string ChannelDefTextureLoad::ChannelFolder()
{
    std::string folder = FrameworkConfig::Instance().GetSrcPath(PathType::Resource);
    // "../../Resource/Android/" loses its last directory, its dots and its first character: "/Resource/".
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
    {
        folder.pop_back();
    }
    // The trailing separators had to go first: with one still there, the cut would fall at the
    // very end and remove nothing.
    if (const auto cut = folder.find_last_of("/\\"); cut != std::string::npos)
    {
        folder.erase(cut + 1);
    }
    else
    {
        folder.clear();
    }
    std::erase(folder, '.');
    if (!folder.empty())
    {
        folder.erase(0, 1);
    }
    return folder + FolderName + "/";
}

std::string ChannelDefTextureLoad::AtlasPath()
{
    return ChannelFolder() + AtlasFile;
}

std::optional<std::string> ChannelDefTextureLoad::PicturePath(const ChannelDefAtlas& row)
{
    const std::string name = std::to_string(row.Key) + row.Extension;
    std::string why;
    const auto confined = IsPlainExtension(row.Extension) ? PathConfinement::RelativeName(name, &why)
                                                          : std::optional<std::string>();
    // The confined name must equal the one built here, so a name that would be altered on the way
    // is refused instead of leading to another file. Row 12 with ".png" gives "12.png".
    if (!confined || *confined != name)
    {
        CDebug::LogError("ChannelDefAtlas {0}: refused picture name {1}", row.Key, name);
        return std::nullopt;
    }
    return ChannelFolder() + *confined;
}

void ChannelDefTextureLoad::PreLoadRes(EndCall endCall, bool inLoading)
{
    // Once only: the message bus keeps duplicate registrations, so registering on every call would run
    // the copy (which begins by clearing) once more per call at each reload.
    if (!m_Registered)
    {
        if (MessageModule* bus = Modules::Message())
        {
            bus->Register(CorvaGame::GM::ReloadConfig,
                          OnMessage(this, &ChannelDefTextureLoad::OnReloadConfig));
            m_Registered = true;
        }
    }
    if (isrun)
    {
        CDebug::LogWarning("预加载渠道自定义图片正在执行");
        return;
    }
    // Captured by value, because the task may end after this method has returned. `this` is
    // captured as well, so the object has to outlive the task.
    EndCall end = [endCall = std::move(endCall), this]
    {
        if (endCall)
        {
            endCall();
        }
        EndCall_();
    };
    const std::string path = AtlasPath();
    std::string real;
    ContentFileLookup::GetRealPath(path, real);
    if (real.empty())
    {
        CDebug::LogError("read ChannelDefAtlas not Exists  {0}", path);
        if (!inLoading)
        {
            end();
        }
        return;
    }
    if (!inLoading)
    {
        auto task = LoadingTask::Create<LoadingChannelDefTextureTask>();
        task->Set(real, std::string(), nullptr);
        // Raised before OnExcute, so that a PreLoadRes made from within the task's callbacks
        // already meets the guard above.
        isrun = true;
        // Set before the start: a description without pictures ends the task inside OnExcute.
        task->ExcuteEndCall = [end](LoadingTask& ended)
        {
            LoadingTask::Destroy(ended.shared_from_this());
            end();
        };
        task->OnExcute();
        return;
    }
    if (LoadingModule* loading = Modules::Loading())
    {
        loading->AddTask<LoadingChannelDefTextureTask>()->Set(real, std::string(), end);
    }
}

void ChannelDefTextureLoad::EndCall_()
{
    AddDataToDataPool();
}

void ChannelDefTextureLoad::OnReloadConfig(const BaseMessage&)
{
    AddDataToDataPool();
}

void ChannelDefTextureLoad::AddDataToDataPool()
{
    // Clearing first makes the copy repeatable: a reload replaces the earlier extension entries.
    ClearDataPool();
    for (const auto& row : ChannelRows())
    {
        auto atlas = std::make_shared<GUIAtlas>();
        ChannelDefAtlasDataPool::Copy(*atlas, *row);
        // The two tables use different keys: the atlas goes in under Key, the animation under ID,
        // and only for rows with IsFrame set.
        GUIAtlasDataPool::Instance().AddExtData(row->Key, std::move(atlas));
        if (row->IsFrame)
        {
            auto animation = std::make_shared<SpriteAnimSetting>();
            ChannelDefAtlasDataPool::Copy(*animation, *row);
            SpriteAnimSettingDataPool::Instance().AddExtData(row->ID, std::move(animation));
        }
    }
}

void ChannelDefTextureLoad::ClearDataPool()
{
    SpriteAnimSettingDataPool::Instance().ClearExtData();
    GUIAtlasDataPool::Instance().ClearExtData();
}

void ChannelDefTextureLoad::ClearResAndData()
{
    GUISpriteManager& sprites = GUISpriteManager::Instance();
    // The order matters: the sprite names are read from the rows, so the sprites go while the pool
    // is still filled, then the copies, and the source rows last.
    for (const auto& row : ChannelRows())
    {
        for (const SpriteData& sprite : row->Sprites)
        {
            sprites.RemoveSpriteFromTexture(sprite.name.value_or(std::string()));
        }
    }
    ClearDataPool();
    ChannelDefAtlasDataPool::Instance().Clear();
}

} // namespace CorvaFramework
