#pragma once
// The system message box: the one box that works before and without the GUI framework, the window
// scripts and downloaded resources. It builds itself from the application's built-in template
// "UI/SystemMessageBox", two pictures of the launcher folder and the engine's own image, button and text
// components, and reports OK (true) or NO (false) to onClick. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/Texture2D.h"

namespace Platform::Engine
{
class Button;
class Canvas;
class Image;
class SceneObject;
class Text;
} // namespace Platform::Engine

namespace CorvaFramework
{

class SystemMessageBox
{
public:
    static constexpr const char* TemplatePath = "UI/SystemMessageBox";
    static constexpr const char* BackFile = "SysBox.png";
    static constexpr const char* ButtonFile = "SysButton.png";
    static constexpr int SortingOrder = 32000;

    SystemMessageBox() = default;
    ~SystemMessageBox();
    SystemMessageBox(const SystemMessageBox&) = delete;
    SystemMessageBox& operator=(const SystemMessageBox&) = delete;

    bool IsRender() const noexcept { return m_IsRender; }
    void SetIsRender(bool value) noexcept { m_IsRender = value; }
    // The text shown; TextContent changes it without touching the screen.
    const std::string& Content() const noexcept { return m_Content; }
    const std::string& TextContent() const noexcept { return m_Content; }
    void SetTextContent(std::string text) { m_Content = std::move(text); }

    // Called with true for OK, false for NO; cleared on close.
    std::function<void(bool)> onClick;

    // Nothing while open. Loads what is missing, shows the canvas with the text and listens to both
    // buttons.
    void Open(const std::string& text);
    // Nothing while closed. Hides the canvas and stops listening; the scene objects and pictures stay
    // for a quick reopen.
    void Close();
    // Closes and frees the sprites, pictures and scene objects.
    void Destroy();
    void SetContent(const std::string& text);
    // Reads the pictures when either is missing; builds the scene objects when they are missing.
    void LoadRes();
    // Decodes an image file into the slot (a new linear 1 x 1 texture when empty); a failure empties the
    // slot.
    static void CreateImage(std::shared_ptr<Platform::Engine::Texture2D>& texture, std::span<const uint8_t> bytes);

    const std::shared_ptr<Platform::Engine::Texture2D>& BoxBack() const noexcept { return m_BoxBack; }
    const std::shared_ptr<Platform::Engine::Texture2D>& Button() const noexcept { return m_Button; }
    Platform::Engine::SceneObject* UI() const noexcept { return m_UI.Get(); }

private:
    void OnOK();
    void OnNO();
    void Answer(bool ok);
    void LoadPicture(const char* file, const char* name, std::shared_ptr<Platform::Engine::Texture2D>& slot);
    // The images without a sprite get one of their picture, once the picture is there.
    void ApplySprites();

    bool m_IsRender = false;
    std::string m_Content;
    std::shared_ptr<Platform::Engine::Texture2D> m_BoxBack;
    std::shared_ptr<Platform::Engine::Texture2D> m_Button;
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> m_UI;
    Platform::Engine::ObjectRef<Platform::Engine::Canvas> m_UICanvas;
    Platform::Engine::ObjectRef<Platform::Engine::Image> m_UIBack;
    Platform::Engine::ObjectRef<Platform::Engine::Image> m_UIOK;
    Platform::Engine::ObjectRef<Platform::Engine::Image> m_UINO;
    Platform::Engine::ObjectRef<Platform::Engine::Button> m_UIOKButton;
    Platform::Engine::ObjectRef<Platform::Engine::Button> m_UINOButton;
    Platform::Engine::ObjectRef<Platform::Engine::Text> m_UIContent;
};

} // namespace CorvaFramework
