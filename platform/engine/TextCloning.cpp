/*
 * Describes Text and the types of its properties to the type registry, then allows Text for
 * cloning, at most once per process. Each property pairs a getter with a setter of the public
 * interface, so a written value takes the same path as an ordinary call, including the virtual
 * SetText. Enumeration settings travel as int through Number and FromNumber.
 */
#include "platform/engine/TextCloning.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/ComponentCloning.h"
#include "platform/engine/Font.h"
#include "platform/engine/Material.h"
#include "platform/engine/Text.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace Platform::Engine
{

namespace
{

using Runtime::DefineClass;
using Runtime::DefineStruct;

// An enumeration setting of the text, carried as its number.
template <class E>
std::function<int(const Text&)> Number(E (Text::*get)() const noexcept)
{
    // Since C++17 noexcept belongs to the type of a member function pointer, so a getter that
    // loses its noexcept no longer matches this parameter. The lambda holds just the pointer and
    // needs no Text until it is called.
    return [get](const Text& text) { return static_cast<int>((text.*get)()); };
}
template <class E> std::function<void(Text&, int)> FromNumber(void (Text::*set)(E))
{
    // Reverses Number: MiddleCenter is read as 4, and 4 is cast back to MiddleCenter. The value is
    // not compared with the enumerators, so a caller has to pass a number that belongs to E.
    return [set](Text& text, int value) { (text.*set)(static_cast<E>(value)); };
}

void RegisterTextTypes()
{
    // Each type is checked on its own, because another part of the program may have registered
    // some of them already.
    if (!IsRegisteredType<Font>())
    {
        DefineClass<Font>("Platform.Engine.Font").Register();
    }
    if (!IsRegisteredType<Material>())
    {
        DefineClass<Material>("Platform.Engine.Material").Register();
    }
    if (!IsRegisteredType<Color>())
    {
        // As the serialization registers it, with its own text form.
        auto color = DefineStruct<Color>("Platform.Engine.Color");
        if constexpr (requires(const Color& value) { value.ToString(); })
        {
            color.Text([](const Color& value) { return value.ToString(); });
        }
        color.Register();
    }
    // This check comes after the three above, so the font, material and colour types are
    // registered even when Text already was.
    if (IsRegisteredType<Text>())
    {
        return;
    }
    // The names given here identify the properties in the registry and need not match the
    // accessors: "richText" goes through SupportRichText. A new setting of Text has to be added to
    // this list to be registered with the others.
    DefineClass<Text>("Platform.Engine.Text")
        .Property<std::shared_ptr<Font>>(
            "font", [](const Text& text) { return text.GetFont(); },
            [](Text& text, std::shared_ptr<Font> font) { text.SetFont(std::move(font)); })
        .Property<std::shared_ptr<Material>>(
            "material", [](const Text& text) { return text.GetMaterial(); },
            [](Text& text, std::shared_ptr<Material> material) { text.SetMaterial(std::move(material)); })
        .Property<std::string>(
            "text", [](const Text& text) { return text.GetText(); },
            [](Text& text, std::string value) { text.SetText(std::move(value)); })
        .Property<Color>(
            "color", [](const Text& text) { return text.GetColor(); },
            [](Text& text, Color color) { text.SetColor(color); })
        .Property<bool>(
            "raycastTarget", [](const Text& text) { return text.RaycastTarget(); },
            [](Text& text, bool target) { text.SetRaycastTarget(target); })
        .Property<int>(
            "fontSize", [](const Text& text) { return text.FontSize(); },
            [](Text& text, int size) { text.SetFontSize(size); })
        .Property<int>("fontStyle", Number(&Text::GetFontStyle), FromNumber(&Text::SetFontStyle))
        .Property<float>(
            "lineSpacing", [](const Text& text) { return text.LineSpacing(); },
            [](Text& text, float spacing) { text.SetLineSpacing(spacing); })
        .Property<bool>(
            "richText", [](const Text& text) { return text.SupportRichText(); },
            [](Text& text, bool rich) { text.SetSupportRichText(rich); })
        .Property<int>("alignment", Number(&Text::Alignment), FromNumber(&Text::SetAlignment))
        .Property<bool>(
            "alignByGeometry", [](const Text& text) { return text.AlignByGeometry(); },
            [](Text& text, bool byGeometry) { text.SetAlignByGeometry(byGeometry); })
        .Property<int>("horizontalOverflow", Number(&Text::HorizontalOverflow),
                       FromNumber(&Text::SetHorizontalOverflow))
        .Property<int>("verticalOverflow", Number(&Text::VerticalOverflow), FromNumber(&Text::SetVerticalOverflow))
        .Property<bool>(
            "resizeTextForBestFit", [](const Text& text) { return text.ResizeTextForBestFit(); },
            [](Text& text, bool bestFit) { text.SetResizeTextForBestFit(bestFit); })
        .Property<int>(
            "resizeTextMinSize", [](const Text& text) { return text.ResizeTextMinSize(); },
            [](Text& text, int size) { text.SetResizeTextMinSize(size); })
        .Property<int>(
            "resizeTextMaxSize", [](const Text& text) { return text.ResizeTextMaxSize(); },
            [](Text& text, int size) { text.SetResizeTextMaxSize(size); })
        .Register();
}

} // namespace

void AllowTextCloning()
{
    // Concurrent callers wait until the first one is done. If the lambda throws, the flag stays
    // unset and the next call runs it again; the checks in RegisterTextTypes then skip what is
    // already registered.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // Registration goes first, so that Text and its property types are in the
                       // registry by the time Allow runs.
                       RegisterTextTypes();
                       ComponentCloning::Allow<Text>();
                   });
}

} // namespace Platform::Engine
