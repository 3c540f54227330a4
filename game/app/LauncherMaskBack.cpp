/*
 * Builds the mask from a template and three picture files, then runs two routines on the coroutine
 * host. Open leads to LoadRes, which starts the first routine; that one polls for the GUI module
 * and asks for the channel textures, and the end of that load creates the icon and starts the
 * second routine, which changes its frames. The flag m_IsWork ties the steps together: the
 * routines and the load callback test it and give up once the mask is closed. Release undoes all
 * of it and can run on a mask that was never opened, since it checks each reference first.
 */
#include "game/app/LauncherMaskBack.h"

#include <stdexcept>

#include "framework/config/ContentFileLookup.h"
#include "framework/gui/ChannelDefTextureLoad.h"
#include "framework/gui/GUIModule.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Object.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Time.h"
#include "tables/presentation.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace Platform::Engine;

namespace
{

// A full-screen back with the logo above the middle and the tip below it.
constexpr const char* MaskTemplate = "LauncherMaskBack|Canvas,CanvasScaler\n"
                                     "LauncherMaskBack/Back|Image|0,0,1280,720\n"
                                     "LauncherMaskBack/Back/Logo|Image|0,160,400,160\n"
                                     "LauncherMaskBack/Back/Tip|Image|0,-260,600,48\n";

// The whole picture, centred pivot, 100 pixels per unit, no border; none without a picture.
std::shared_ptr<Sprite> WholeSprite(const LauncherMaskBack::Picture& picture)
{
    if (!picture)
    {
        return nullptr;
    }
    auto sprite = Sprite::Create(
        picture,
        Rect(0.0f, 0.0f, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())),
        Vector2(0.5f, 0.5f), 100.0f, Vector4());
    sprite->SetName(picture->Name());
    return sprite;
}

// Gives null when the child or its Image is missing; ShowOn and DropSprite both accept that, so a
// changed template loses a picture rather than crashing.
Image* ImageOf(SceneObject& ui, const char* path)
{
    SceneObject* child = ui.FindChild(path);
    return child != nullptr ? child->GetComponent<Image>() : nullptr;
}

// A missing picture leaves its image without a sprite.
void ShowOn(Image* image, const LauncherMaskBack::Picture& picture, bool nativeSize)
{
    if (image == nullptr || !picture)
    {
        return;
    }
    image->SetSprite(WholeSprite(picture));
    if (nativeSize)
    {
        image->SetNativeSize();
    }
}

void DropSprite(Image* image)
{
    if (image != nullptr)
    {
        image->SetSprite(nullptr);
    }
}

} // namespace

LauncherMaskBack::~LauncherMaskBack()
{
    // Both routines were started with lambdas that hold this object's address, so they must not
    // outlive it.
    StopRoutines();
}

void LauncherMaskBack::InstallTemplate()
{
    Resources::AddTemplate(TemplatePath, MaskTemplate);
}

void LauncherMaskBack::Open(const std::string& tip)
{
    if (m_IsWork)
    {
        return;
    }
    // Set before LoadRes, because the routine started there loops on this flag and would end at
    // once if it found it false.
    m_IsWork = true;
    CDebug::Log(">>> Open LauncherMaskBack");
    LoadRes();
    // The text is only stored for Text(); the tip on the screen is the picture.
    m_TipText = tip;
}

void LauncherMaskBack::Close()
{
    m_IsWork = false;
    // Switching the canvas off hides the mask right away, whenever the destruction in Release
    // takes effect.
    if (Canvas* canvas = m_UICanvas.Get())
    {
        canvas->SetEnabled(false);
    }
    Release();
}

LauncherMaskBack::Picture LauncherMaskBack::CreateImage(const std::string& file, const std::string& name)
{
    std::string path;
    CorvaFramework::ContentFileLookup::GetRealPath(file, path, CorvaFramework::PathType::Launcher);
    CorvaFramework::NativeRuntime::ByteArray data;
    // A file that is not found or cannot be read gives a null picture without a log line here;
    // ShowOn then leaves that image alone.
    if (path.empty() || !CorvaFramework::NativeRuntime::ReadAsset(path, data) || !data)
    {
        return nullptr;
    }
    // As the splash makes it: a file that does not decode keeps its 1 x 1 picture, with one error line.
    auto picture = std::make_shared<Texture2D>(1, 1, TextureFormat::ARGB4444, false, true);
    if (ImageConversion::LoadImage(*picture, data->Bytes(), true))
    {
        picture->Apply();
    }
    else
    {
        CDebug::LogError("LauncherMaskBack: {0} is not a picture", file);
    }
    picture->SetName(name);
    return picture;
}

void LauncherMaskBack::LoadRes()
{
    SceneObject* ui = Resources::InstantiateTemplate(TemplatePath);
    if (ui != nullptr)
    {
        // The mask has to survive scene changes during start-up, so no scene load removes it and
        // Release must destroy it explicitly.
        Object::DontDestroyOnLoad(ui);
        m_UI = ui;
    }
    m_Wait = CreateImage(BackFile, "Back");
    m_TipBack = CreateImage(TipFile, "TipBack");
    m_Logo = CreateImage(LogoFile, "Logo");
    if (ui != nullptr)
    {
        m_UICanvas = ui->GetComponent<Canvas>();
        m_UIBack = ImageOf(*ui, "Back");
        m_UILogo = ImageOf(*ui, "Back/Logo");
        m_UITip = ImageOf(*ui, "Back/Tip");
        // The back keeps the template's size; logo and tip take their pictures' own.
        ShowOn(m_UIBack.Get(), m_Wait, false);
        ShowOn(m_UILogo.Get(), m_Logo, true);
        ShowOn(m_UITip.Get(), m_TipBack, true);
    }
    // This runs even when the template gave no object; the icon is then created without a parent.
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        // Remembered so that StopRoutines stops the routines on the same host that started them.
        m_Host = host;
        m_WaitRoutine = host->StartRoutine([this] { return WaitModulesLoading(); });
    }
}

// Looks for the GUI module once a frame, asks for the textures a single time and ends. The mask
// may close during the wait, which ends the loop too.
Platform::Routine LauncherMaskBack::WaitModulesLoading()
{
    while (m_IsWork)
    {
        if (CorvaFramework::Modules::GUI() != nullptr)
        {
            CDebug::Log("开始加载");
            CorvaFramework::ChannelDefTextureLoad::Instance().PreLoadRes(
                [this] { OnChannelTexturesLoaded(); }, false);
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

void LauncherMaskBack::OnChannelTexturesLoaded()
{
    CDebug::Log("加载 end");
    // The load can finish after Close. Release has already run by then, so an icon created now
    // would have nobody to destroy it.
    if (!m_IsWork)
    {
        return;
    }
    CDebug::Log("显示");
    SceneObject* object = SceneObject::Create("Loading");
    object->AddRectTransform();
    RawImage* image = object->AddComponent<RawImage>();
    auto& textures = CorvaFramework::GUISpriteManager::Instance().TexDic();
    const auto found = textures.find(LoadingAtlasKey);
    if (found == textures.end() || !found->second)
    {
        // Nothing would refer to the bare object again: it goes rather than lingering in the scene.
        Object::Destroy(object);
        return;
    }
    image->SetTexture(found->second);
    // Gives the icon a size and a frame at once, since ShowLoading waits at least one frame before
    // it changes anything.
    SetFrameId(image, LoadingFirstFrame, LoadingAtlasKey);
    m_Loading = image;
    if (Image* back = m_UIBack.Get())
    {
        object->SetParent(&back->GetSceneObject());
    }
    // Set after the parent, so that zero is measured from the back and not from the scene.
    object->GetTransform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    if (CorvaFramework::CoroutineUtility* host = m_Host.Get())
    {
        m_ShowRoutine = host->StartRoutine([this] { return ShowLoading(); });
    }
}

// Turns the sprite's pixel rectangle into fractions of the atlas. In an atlas of 1024 by 512, a
// sprite at 256,128 of size 128 by 64 gets the size 128 by 64 and the texture part 0.25, 0.25,
// 0.125, 0.125. The first sprite with the name wins.
void LauncherMaskBack::SetFrameId(RawImage* image, const std::string& frameid, int32_t atlasKey)
{
    if (image == nullptr)
    {
        return;
    }
    const auto atlas = GUIAtlasDataPool::Instance().Get(atlasKey);
    // An atlas row without a size would divide by zero: it has no frame to show.
    if (!atlas || atlas->W <= 0 || atlas->H <= 0)
    {
        return;
    }
    for (const CorvaFramework::SpriteData& sprite : atlas->Sprites)
    {
        // A sprite whose name is unset is unequal to any string, even an empty one, so it is never
        // picked.
        if (sprite.name != frameid)
        {
            continue;
        }
        const Rect r = sprite.rect;
        const float W = static_cast<float>(atlas->W);
        const float H = static_cast<float>(atlas->H);
        image->GetRectTransform().SetSizeDelta(Vector2(r.width, r.height));
        image->SetUvRect(Rect(r.x / W, r.y / H, r.width / W, r.height / H));
        return;
    }
}

Platform::Routine LauncherMaskBack::ShowLoading()
{
    float elapsed = 0.0f;
    std::optional<std::vector<std::string>> frames;
    size_t index = 0;
    int32_t interval = DefaultFrameMilliseconds;
    // Read once before the loop; without a setting row the default of 100 milliseconds stays.
    if (const auto setting = SpriteAnimSettingDataPool::Instance().Get(LoadingAnimKey))
    {
        interval = setting->Elipse;
    }
    while (m_IsWork)
    {
        co_await Platform::NextFrame{};
        // Tested again because the mask may have closed while the routine waited for the frame.
        if (!m_IsWork)
        {
            co_return;
        }
        // The atlas row may not be loaded yet, so it is looked up each frame until found; after
        // that the names are kept and the table is not asked again.
        if (!frames)
        {
            if (const auto atlas = GUIAtlasDataPool::Instance().Get(LoadingAtlasKey))
            {
                frames.emplace();
                for (const CorvaFramework::SpriteData& sprite : atlas->Sprites)
                {
                    // An unnamed sprite keeps its turn as an empty string. SetFrameId does not
                    // match it, so the icon shows the previous frame for one more interval.
                    frames->push_back(sprite.name.value_or(std::string()));
                }
            }
        }
        // An atlas without sprites has nothing to animate.
        if (!frames || frames->empty())
        {
            continue;
        }
        elapsed += Time::DeltaTime();
        // DeltaTime is in seconds, the interval in milliseconds. With 40 ms frames and an interval
        // of 100, the sums are 40, 80 and 120, so the picture changes on the third frame and
        // counting restarts from zero.
        if (elapsed * 1000.0f >= static_cast<float>(interval))
        {
            elapsed = 0.0f;
            SetFrameId(m_Loading.Get(), (*frames)[index], LoadingAtlasKey);
            // Wraps round at the end: three frames go 0, 1, 2, 0.
            index = (index + 1) % frames->size();
        }
    }
}

void LauncherMaskBack::StopRoutines()
{
    if (CorvaFramework::CoroutineUtility* host = m_Host.Get())
    {
        for (Platform::RoutineHandle* handle : {&m_WaitRoutine, &m_ShowRoutine})
        {
            // A routine may have ended by itself, as WaitModulesLoading does after asking for the
            // textures; only a running one is stopped.
            if (handle->IsRunning())
            {
                host->StopRoutine(*handle);
            }
        }
    }
    m_WaitRoutine.Reset();
    m_ShowRoutine.Reset();
    m_Host.Reset();
}

void LauncherMaskBack::Release()
{
    m_IsWork = false;
    m_TipText.clear();
    StopRoutines();
    // The images let go of their sprites before the pictures behind them are released below.
    for (Platform::Engine::ObjectRef<Image>* image : {&m_UITip, &m_UILogo, &m_UIBack})
    {
        DropSprite(image->Get());
        image->Reset();
    }
    m_UICanvas.Reset();
    m_TipBack.reset();
    m_Logo.reset();
    m_Wait.reset();
    if (SceneObject* ui = m_UI.Get())
    {
        Object::Destroy(ui);
    }
    m_UI.Reset();
    // Needed for an icon that got no parent; one under the back already belongs to the UI's tree.
    if (RawImage* loading = m_Loading.Get())
    {
        Object::Destroy(&loading->GetSceneObject());
    }
    m_Loading.Reset();
}

} // namespace CorvaGame
