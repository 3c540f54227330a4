/*
 * Shows a text with an OK and a NO button on a canvas of its own and passes the answer to a
 * callback. Open loads what is missing, enables the canvas and subscribes to the buttons; Close
 * undoes the showing but keeps pictures and objects, which Destroy then frees. m_IsRender pairs
 * the two, so the button handlers are added and removed once per opening. Scene parts are reached
 * through references that are checked at each use, so a template lacking a child leaves out only
 * that part. A button press just reports the answer; closing the box is up to the callback.
 */
#include "framework/gui/SystemMessageBox.h"

#include "framework/config/ContentFileLookup.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"

namespace CorvaFramework
{

using namespace Platform::Engine;

namespace
{

// The whole picture, centred pivot, 100 pixels per unit, no border; none without a picture.
std::shared_ptr<Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture)
{
    if (!texture)
    {
        return nullptr;
    }
    auto sprite = Sprite::Create(texture,
                                 Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
                                 Vector2(0.5f, 0.5f), 100.0f, Vector4());
    sprite->SetName(texture->Name());
    return sprite;
}

// A sprite holds on to its texture, so it is taken off the image before Destroy lets go of the
// pictures.
void DropSprite(const ObjectRef<Image>& image)
{
    if (Image* target = image.Get())
    {
        target->SetSprite(nullptr);
    }
}

} // namespace

// The buttons hold handlers bound to this object, so they must be removed before it goes.
SystemMessageBox::~SystemMessageBox()
{
    Destroy();
}

void SystemMessageBox::Open(const std::string& text)
{
    // A second Open neither changes the text nor adds the handlers twice, which would report one
    // click two times.
    if (m_IsRender)
    {
        return;
    }
    LoadRes();
    if (Canvas* canvas = m_UICanvas.Get())
    {
        canvas->SetEnabled(true);
    }
    SetContent(text);
    if (Platform::Engine::Button* ok = m_UIOKButton.Get())
    {
        ok->onClick.Add(this, &SystemMessageBox::OnOK);
    }
    if (Platform::Engine::Button* no = m_UINOButton.Get())
    {
        no->onClick.Add(this, &SystemMessageBox::OnNO);
    }
    m_IsRender = true;
}

void SystemMessageBox::Close()
{
    if (!m_IsRender)
    {
        return;
    }
    if (Canvas* canvas = m_UICanvas.Get())
    {
        canvas->SetEnabled(false);
    }
    if (Platform::Engine::Button* ok = m_UIOKButton.Get())
    {
        ok->onClick.Remove(this, &SystemMessageBox::OnOK);
    }
    if (Platform::Engine::Button* no = m_UINOButton.Get())
    {
        no->onClick.Remove(this, &SystemMessageBox::OnNO);
    }
    // The callback belongs to one opening, so the caller sets it again for the next one.
    onClick = nullptr;
    m_IsRender = false;
}

void SystemMessageBox::Destroy()
{
    // Comes first, because removing the handlers needs the button references that are reset below.
    Close();
    for (ObjectRef<Image>* image : {&m_UIOK, &m_UINO, &m_UIBack})
    {
        DropSprite(*image);
        image->Reset();
    }
    m_UIOKButton.Reset();
    m_UINOButton.Reset();
    m_UIContent.Reset();
    m_UICanvas.Reset();
    m_BoxBack.reset();
    m_Button.reset();
    if (SceneObject* ui = m_UI.Get())
    {
        // Destroying the root takes the canvas, images, buttons and text below it along.
        Object::Destroy(ui);
    }
    m_UI.Reset();
}

void SystemMessageBox::SetContent(const std::string& text)
{
    m_Content = text;
    if (Text* content = m_UIContent.Get())
    {
        content->SetText(text);
        // Measured after SetText, since the preferred size depends on the text; the rectangle then
        // fits it exactly.
        content->GetRectTransform().SetSizeDelta(Vector2(content->PreferredWidth(), content->PreferredHeight()));
    }
}

void SystemMessageBox::LoadPicture(const char* file, const char* name, std::shared_ptr<Texture2D>& slot)
{
    std::string path;
    ContentFileLookup::GetRealPath(file, path, PathType::Launcher);
    CDebug::Log(path);
    NativeRuntime::ByteArray bytes;
    // An unreadable file leaves the slot as it was, whereas one that cannot be decoded empties it
    // in CreateImage.
    if (!NativeRuntime::ReadAsset(path, bytes) || !bytes)
    {
        return;
    }
    CreateImage(slot, bytes->Bytes());
    if (slot)
    {
        slot->SetName(name);
    }
}

void SystemMessageBox::LoadRes()
{
    // Both are read again when one is missing; the one still present is decoded into its existing
    // texture.
    if (!m_BoxBack || !m_Button)
    {
        LoadPicture(BackFile, "back", m_BoxBack);
        LoadPicture(ButtonFile, "button", m_Button);
    }
    // Checked apart from the pictures, so scene objects can be rebuilt with pictures that are
    // already loaded.
    if (!m_UI)
    {
        SceneObject* ui = Resources::InstantiateTemplate(TemplatePath);
        if (ui == nullptr)
        {
            return;
        }
        // Keeps the box across scene changes.
        Object::DontDestroyOnLoad(ui);
        m_UI = ui;
        m_UICanvas = ui->GetComponent<Canvas>();
        if (Canvas* canvas = m_UICanvas.Get())
        {
            // Above every window layer, so the player can always answer it.
            canvas->SetSortingOrder(SortingOrder);
        }
        // Gives null both for a missing child and for a child without the component, so the
        // references below may be empty.
        auto imageOf = [ui](const char* path) -> Image* {
            SceneObject* child = ui->FindChild(path);
            return child != nullptr ? child->GetComponent<Image>() : nullptr;
        };
        auto buttonOf = [ui](const char* path) -> Platform::Engine::Button* {
            SceneObject* child = ui->FindChild(path);
            return child != nullptr ? child->GetComponent<Platform::Engine::Button>() : nullptr;
        };
        m_UIBack = imageOf("Back");
        m_UIOK = imageOf("Back/OK");
        m_UINO = imageOf("Back/NO");
        // The same child carries the image and the button, hence the second lookup of each path.
        m_UIOKButton = buttonOf("Back/OK");
        m_UINOButton = buttonOf("Back/NO");
        SceneObject* content = ui->FindChild("Back/Content");
        m_UIContent = content != nullptr ? content->GetComponent<Text>() : nullptr;
    }
    ApplySprites();
}

void SystemMessageBox::ApplySprites()
{
    const struct
    {
        ObjectRef<Image>* image;
        const std::shared_ptr<Texture2D>* texture;
        // The two buttons share one picture and take its pixel size; the back keeps the size it
        // has in the template.
        bool nativeSize;
    } slots[] = {{&m_UIBack, &m_BoxBack, false}, {&m_UIOK, &m_Button, true}, {&m_UINO, &m_Button, true}};
    for (const auto& slot : slots)
    {
        Image* image = slot.image->Get();
        // An image that already has a sprite is left alone, so reopening the box does not create
        // new sprites.
        if (image == nullptr || image->GetSprite() || !*slot.texture)
        {
            continue;
        }
        image->SetSprite(WholeSprite(*slot.texture));
        if (slot.nativeSize)
        {
            image->SetNativeSize();
        }
    }
}

void SystemMessageBox::CreateImage(std::shared_ptr<Texture2D>& texture, std::span<const uint8_t> bytes)
{
    if (!texture)
    {
        texture = std::make_shared<Texture2D>(1, 1, TextureFormat::ARGB4444, false, true);
    }
    if (ImageConversion::LoadImage(*texture, bytes, true))
    {
        texture->Apply();
    }
    else
    {
        // Dropping the texture keeps the 1 x 1 placeholder from being shown, and an empty slot
        // makes the next LoadRes try again.
        texture.reset();
    }
}

void SystemMessageBox::OnOK()
{
    Answer(true);
}

void SystemMessageBox::OnNO()
{
    Answer(false);
}

// Without a callback a click has no effect and the box stays open.
void SystemMessageBox::Answer(bool ok)
{
    // The answer closes the box, which clears onClick: call a copy.
    if (std::function<void(bool)> call = onClick)
    {
        call(ok);
    }
}

} // namespace CorvaFramework
