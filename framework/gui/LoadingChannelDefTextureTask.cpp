/*
 * Turns an atlas description into textures and sprites of the GUI's sprite manager. Set takes one
 * description path; Run reads it into the atlas pool and then loads the picture of each row that
 * has sprites, waiting a frame after each loaded one so the work is spread out. The generation
 * number tells a resumed run whether the task still belongs to it. A file that cannot be read or
 * decoded is logged and passed over, so the end callback is still reached.
 */
#include "framework/gui/LoadingChannelDefTextureTask.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "framework/config/ContentFileLookup.h"
#include "framework/config/LoadResult.h"
#include "framework/gui/ChannelDefTextureLoad.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "platform/engine/Texture2D.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

namespace
{

// A sprite 50 pixels wide is therefore half a unit wide.
constexpr float kPixelsPerUnit = 100.0f;

// The file's bytes, sized to the file; none for a file over the cap (logged), or one that cannot be read.
NativeRuntime::ByteArray ReadCapped(const std::string& path)
{
    // The error_code overload does not throw. When the size cannot be found out, the check below
    // is skipped and ReadAsset decides whether the file can be read.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > ChannelDefTextureLoad::MaxPictureBytes)
    {
        CDebug::LogError("read {0} error: {1} bytes is over the limit", path, size);
        return std::nullopt;
    }
    // The length is checked again after reading, which covers a file whose size was unknown or
    // that grew in between. This path logs nothing; the callers do.
    NativeRuntime::ByteArray data;
    if (!NativeRuntime::ReadAsset(path, data) || !data ||
        data->Length() > ChannelDefTextureLoad::MaxPictureBytes)
    {
        return std::nullopt;
    }
    return data;
}

} // namespace

void LoadingChannelDefTextureTask::Set(const std::string& tpsheetPath, const std::string& pngPath,
                                       Call taskEndCall)
{
    if (m_Task)
    {
        CDebug::LogWarning("only one LoadingChannelDefTextureTask");
        if (taskEndCall)
        {
            // Callbacks are chained in the order of the Set calls: after three calls with A, B and
            // C, they run as A, B, C. The later calls' paths are not used.
            endCall = endCall ? Call(
                                    [first = endCall, second = taskEndCall]
                                    {
                                        first();
                                        second();
                                    })
                              : taskEndCall;
        }
        return;
    }
    // Having a list at all marks the task as taken, and it stays so until OnReset.
    m_Task.emplace();
    ChannelDefTextureLoad::Instance().ClearResAndData();
    m_Task->push_back(tpsheetPath);
    info[tpsheetPath] = pngPath;
    if (taskEndCall)
    {
        endCall = std::move(taskEndCall);
    }
    // Progress counts descriptions, not pictures: a description with eight rows is still one step.
    TotalCount += 1;
}

void LoadingChannelDefTextureTask::OnReset()
{
    m_Task.reset();
    info.clear();
    endCall = nullptr;
}

Platform::Routine LoadingChannelDefTextureTask::Run(uint64_t generation)
{
    // A copy: the end callbacks may give this task back to its pool.
    const std::vector<std::string> paths = m_Task ? *m_Task : std::vector<std::string>();
    for (const std::string& path : paths)
    {
        if (CurrentCount() >= TotalCount)
        {
            break;
        }
        Step();
        ReadAtlas(path);
        for (const auto& [key, row] : ChannelDefAtlasDataPool::Instance().Data())
        {
            (void)key;
            if (row->Sprites.empty())
            {
                continue;
            }
            if (LoadRow(*row))
            {
                // The loop keeps its place in the pool across the frame, so the pool must not be
                // changed while this run is current.
                co_await Platform::NextFrame{};
                // The task may have been reset or reused during the frame. An outdated run ends
                // without touching endCall, which may by now belong to the next user.
                if (!IsCurrent(generation))
                {
                    co_return;
                }
            }
        }
    }
    if (endCall)
    {
        // OnReset clears endCall, and the callback may cause a reset; calling a copy keeps the
        // function alive until it returns.
        const Call call = endCall;
        call();
    }
    // Checked again after the callback: finishing a task that was already reset would end somebody
    // else's load.
    if (IsCurrent(generation))
    {
        Finish();
    }
}

void LoadingChannelDefTextureTask::ReadAtlas(const std::string& path)
{
    ChannelDefAtlasDataPool& pool = ChannelDefAtlasDataPool::Instance();
    const NativeRuntime::ByteArray bytes = ReadCapped(path);
    if (!bytes)
    {
        CDebug::LogWarning("read {0} error", path);
        return;
    }
    const LoadResult result = pool.FromXmlBytes(bytes->Bytes(), false);
    if (!result.Succeeded())
    {
        CDebug::LogError("read {0} error: {1}", path, result.Text().value_or("not a description"));
    }
}

bool LoadingChannelDefTextureTask::LoadRow(const ChannelDefAtlas& row)
{
    CDebug::Log("read {0} cfg end", row.Key);
    const auto relative = ChannelDefTextureLoad::PicturePath(row);
    if (!relative)
    {
        return false;
    }
    std::string real;
    ContentFileLookup::GetRealPath(*relative, real);
    // An empty path is how the lookup reports that the picture was not found.
    if (real.empty())
    {
        CDebug::LogError("read ChannelDefAtlas not Exists  {0}", *relative);
        return false;
    }
    const NativeRuntime::ByteArray bytes = ReadCapped(real);
    if (!bytes)
    {
        CDebug::LogWarning("read {0} error", real);
        return false;
    }
    // The 1 x 1 size is a placeholder; LoadImage gives the texture the size of the decoded
    // picture.
    auto texture = std::make_shared<Platform::Engine::Texture2D>(
        1, 1, Platform::Engine::TextureFormat::ARGB4444, false, true);
    texture->SetName(std::to_string(row.Key));
    // Sprites cut from a 1 x 1 texture show nothing; the atlas is left out instead.
    if (!texture->LoadImage(bytes->Bytes()))
    {
        CDebug::LogWarning("read {0} error: not a picture", real);
        return false;
    }
    texture->Apply();
    GUISpriteManager& sprites = GUISpriteManager::Instance();
    auto& textures = sprites.TexDic();
    // A texture still stored under the key is only reported; the assignment below replaces it.
    if (textures.count(row.Key) != 0)
    {
        CDebug::LogWarning("tex leak {0}", row.Key);
    }
    textures[row.Key] = texture;
    CDebug::Log("read {0}.png end", row.Key);
    // The GUI module judges each rectangle (one leaving the picture is its "LoadSprite error" line).
    for (const SpriteData& sprite : row.Sprites)
    {
        // A sprite without a name is added under an empty one. All sprites of the row share the
        // one texture.
        sprites.AddSpriteFromTexture(sprite.name.value_or(std::string()), texture, sprite.border,
                                     sprite.pivot, sprite.rect, sprite.atlasKey, kPixelsPerUnit, 0,
                                     SpriteMeshType::Tight);
    }
    CDebug::Log("read Sprite in {0} end", row.Key);
    return true;
}

} // namespace CorvaFramework
