/*
 * Turns template text into checked line records, keeps them in a process-wide map, and builds
 * scene objects from them on request. AddTemplate parses the whole text before it touches the map,
 * so a refused text leaves an earlier template of the same path in place. InstantiateTemplate does
 * no checks of its own on the records: it relies on Parse having put a single-name root first and
 * each deeper path after its parent.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Font.h"
#include "platform/engine/Image.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Platform::Engine
{

namespace
{

// Parse accepts only these names. Each has a branch in AddComponentByName, which silently skips a
// name it doesn't know, so a new entry here needs a branch there too.
constexpr std::array<std::string_view, 7> BuiltinComponents{"RectTransform", "Canvas", "CanvasScaler", "Image",
                                                            "RawImage",      "Text",   "Button"};

struct TemplateLine
{
    std::vector<std::string> names; // the path, root first
    std::vector<std::string> components;
    // Empty when the line has no third field; otherwise x, y, width and height, in that order.
    std::optional<std::array<float, 4>> rect;
};

using Template = std::vector<TemplateLine>;

// The map is built on first use, so it exists however early the first caller runs. The transparent
// comparison lets a string_view be looked up without making a string.
std::map<std::string, Template, std::less<>>& Templates()
{
    static std::map<std::string, Template, std::less<>> templates;
    return templates;
}

// Refuses the format's own separators, backslashes, control characters below 0x20 and the two dot
// names. The cast to unsigned char matters where char is signed: bytes of non-ASCII UTF-8 names
// would be negative there and fail the test.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0x20 && c != '|' && c != ',' && c != '\\' && c != '/';
           });
}

// Keeps empty parts: "a,,b" gives three, and an empty text gives one empty part, so the result has
// at least one element. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;)
    {
        const std::size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos)
        {
            return parts;
        }
        at = next + 1;
    }
}

[[noreturn]] void Refuse(std::string_view path, std::string_view why)
{
    throw std::invalid_argument("built-in template '" + std::string(path) + "': " + std::string(why));
}

// Throws at the first bad line, so the caller gets a whole template or none.
Template Parse(std::string_view path, std::string_view text)
{
    Template parsed;
    for (std::string_view line : Split(text, '\n'))
    {
        // Splitting on the newline leaves a carriage return behind when the text has CRLF line
        // ends.
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        if (line.empty())
        {
            continue;
        }
        const std::vector<std::string_view> fields = Split(line, '|');
        if (fields.size() > 3)
        {
            Refuse(path, "too many fields");
        }
        TemplateLine entry;
        for (std::string_view name : Split(fields[0], '/'))
        {
            if (!IsPlainName(name))
            {
                Refuse(path, "bad object path");
            }
            entry.names.emplace_back(name);
        }
        // An empty second field means no components, so "Root/Box||0,0,10,10" gives an object with
        // just a rectangle.
        if (fields.size() > 1 && !fields[1].empty())
        {
            for (std::string_view component : Split(fields[1], ','))
            {
                if (std::find(BuiltinComponents.begin(), BuiltinComponents.end(), component) ==
                    BuiltinComponents.end())
                {
                    // The quoted name is cut to 64 characters to keep the message short when the
                    // field is long.
                    Refuse(path, "component not allowed: " + std::string(component.substr(0, 64)));
                }
                entry.components.emplace_back(component);
            }
        }
        if (fields.size() > 2)
        {
            const std::vector<std::string_view> numbers = Split(fields[2], ',');
            if (numbers.size() != 4)
            {
                Refuse(path, "a rectangle has four numbers");
            }
            std::array<float, 4> rect{};
            for (std::size_t i = 0; i < 4; ++i)
            {
                const char* end = numbers[i].data() + numbers[i].size();
                const auto [at, error] = std::from_chars(numbers[i].data(), end, rect[i]);
                // from_chars stops at the first character it can't use, so "12px" parses as 12 and
                // is caught only by the end check; a leading space is an error at once.
                if (error != std::errc() || at != end)
                {
                    Refuse(path, "malformed rectangle");
                }
            }
            entry.rect = rect;
        }
        // The first line must be a single name, and later paths must begin with that same name.
        if (parsed.empty() ? entry.names.size() != 1 : entry.names.front() != parsed.front().names.front())
        {
            Refuse(path, "every line lies under the first line's root");
        }
        if (entry.names.size() > 1)
        {
            // The parent is an earlier line that is one name shorter and has the same beginning:
            // "Root/A/B" needs "Root/A" before it. The length test comes first, which keeps the
            // comparison within the longer path.
            const bool parentListed = std::any_of(parsed.begin(), parsed.end(), [&](const TemplateLine& earlier) {
                return earlier.names.size() + 1 == entry.names.size() &&
                       std::equal(earlier.names.begin(), earlier.names.end(), entry.names.begin());
            });
            if (!parentListed)
            {
                Refuse(path, "a child before its parent");
            }
        }
        parsed.push_back(std::move(entry));
    }
    if (parsed.empty())
    {
        Refuse(path, "empty");
    }
    return parsed;
}

void AddComponentByName(SceneObject& object, std::string_view name)
{
    if (name == "RectTransform")
    {
        object.AddRectTransform();
    }
    else if (name == "Canvas")
    {
        object.AddComponent<Canvas>();
    }
    else if (name == "CanvasScaler")
    {
        object.AddComponent<CanvasScaler>();
    }
    else if (name == "Image")
    {
        object.AddComponent<Image>();
    }
    else if (name == "RawImage")
    {
        object.AddComponent<RawImage>();
    }
    else if (name == "Text")
    {
        if (Text* text = object.AddComponent<Text>())
        {
            text->SetFont(std::make_shared<Font>("Arial"));
        }
    }
    else if (name == "Button")
    {
        object.AddComponent<Button>();
    }
}

} // namespace

void Resources::AddTemplate(std::string path, std::string_view text)
{
    if (path.empty())
    {
        throw std::invalid_argument("a built-in template needs a path");
    }
    Template parsed = Parse(path, text);
    Templates().insert_or_assign(std::move(path), std::move(parsed));
}

bool Resources::HasTemplate(std::string_view path)
{
    return Templates().find(path) != Templates().end();
}

void Resources::RemoveTemplate(std::string_view path)
{
    const auto found = Templates().find(path);
    if (found != Templates().end())
    {
        Templates().erase(found);
    }
}

SceneObject* Resources::InstantiateTemplate(std::string_view path)
{
    const auto found = Templates().find(path);
    if (found == Templates().end())
    {
        EngineLog::LogError("No built-in resource at '" + std::string(path) + "'");
        return nullptr;
    }
    SceneObject* root = nullptr;
    for (const TemplateLine& line : found->second)
    {
        SceneObject* object = nullptr;
        if (root == nullptr)
        {
            object = root = SceneObject::Create(line.names.front());
        }
        else
        {
            SceneObject* parent = root;
            // Looks up only the names between the first and the last: "Root/A/B" goes from the
            // root to "A", while "Root/A" skips the loop and hangs directly under the root.
            for (std::size_t i = 1; i + 1 < line.names.size(); ++i)
            {
                parent = parent->FindChild(line.names[i]);
            }
            object = SceneObject::Create(line.names.back());
            object->SetParent(parent);
        }
        // A rectangle brings a rect transform even when the component list doesn't name one, and
        // it is set before the listed components are added.
        if (line.rect)
        {
            RectTransform& rect = object->AddRectTransform();
            rect.SetAnchoredPosition({(*line.rect)[0], (*line.rect)[1]});
            rect.SetSizeDelta({(*line.rect)[2], (*line.rect)[3]});
        }
        for (const std::string& component : line.components)
        {
            AddComponentByName(*object, component);
        }
    }
    return root;
}

} // namespace Platform::Engine
