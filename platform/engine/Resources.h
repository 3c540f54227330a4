#pragma once

#include <string>
#include <string_view>

namespace Platform::Engine
{

class SceneObject;

// The application's built-in resources: object templates shipped inside the executable and loaded by
// path ("UI/SystemMessageBox"), available before any bundle or download. The layer that ships a template
// adds it at start-up. A template is text, one scene object a line, the first line the root:
//   <path>[|<Component>,<Component>...[|<x>,<y>,<width>,<height>]]
// the path "/"-separated names as in bundle templates; components from the built-in UI set
// (RectTransform, Canvas, CanvasScaler, Image, RawImage, Text, Button); the last field the anchored
// position and size of the object's rect transform (centre anchors and pivot). Texts get the engine's
// built-in font "Arial". Process-wide, main thread.
class Resources
{
public:
    // Replaces a template of the same path. Throws std::invalid_argument for an empty path or a template
    // that is not a plain description (bad name, unknown component, malformed rectangle, a child whose
    // parent has no line before it).
    static void AddTemplate(std::string path, std::string_view text);
    static bool HasTemplate(std::string_view path);
    // A new active root object built from the template, its components awake; nullptr (logged) for a
    // path without a template.
    static SceneObject* InstantiateTemplate(std::string_view path);
    static void RemoveTemplate(std::string_view path);

    Resources() = delete;
};

} // namespace Platform::Engine
