/*
 * Turns a loaded template asset into a tree of scene objects and later undoes it. Instantiate
 * takes a booked copy of the asset, builds the tree from its text and gives both to the caller,
 * who must pass them to Release together. A failed build goes through Release too, so the copy
 * does not stay booked.
 */
#include "framework/model/ModelTemplate.h"

#include <string>
#include <string_view>

#include "framework/kernel/Modules.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "platform/engine/TemplateComponents.h"

namespace CorvaFramework::ModelTemplate
{

using Platform::Engine::SceneObject;

namespace
{

// The scene objects a template describes, one a line: "<path>[|<components>]", the first line the root.
// The tree, its names and the components the engine builds from a template (particle systems, mesh
// renderers) are made here.
SceneObject* BuildTemplate(const Platform::Engine::BundleAsset& asset)
{
    std::string_view text = asset.Text();
    SceneObject* root = nullptr;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t bar = line.find('|');
        const std::string_view components = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
        line = line.substr(0, bar);
        if (line.empty())
        {
            continue;
        }
        const std::size_t slash = line.find('/');
        if (root == nullptr)
        {
            root = SceneObject::Create(std::string(line.substr(0, slash)));
            Platform::Engine::AddTemplateComponents(*root, components);
            continue;
        }
        // The first path segment is skipped without being compared with the root's name. With root
        // "Fx", the line "Fx/Arm/Hand|c" leaves "Arm/Hand" to walk, and "c" goes to Hand; a line
        // with no slash adds its components to the root.
        SceneObject* parent = root;
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : line.substr(slash + 1);
        while (!rest.empty())
        {
            const std::size_t next = rest.find('/');
            const std::string name(rest.substr(0, next));
            SceneObject* child = parent->FindChild(name);
            // Missing parents are made on the way and found again by later lines, so two lines
            // with the same path describe one object.
            if (child == nullptr)
            {
                child = SceneObject::Create(name);
                child->SetParent(parent);
            }
            parent = child;
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        Platform::Engine::AddTemplateComponents(*parent, components);
    }
    return root;
}

} // namespace

SceneObject* Instantiate(const Asset& asset, EngineAsset& source)
{
    source = asset.IsInvalid() ? nullptr : asset.Instantiate();
    SceneObject* go = nullptr;
    if (source && source->Kind() == Platform::Engine::AssetKind::Template)
    {
        go = BuildTemplate(*source);
    }
    if (go == nullptr)
    {
        Release(nullptr, source);
    }
    return go;
}

void Release(SceneObject* go, EngineAsset& source)
{
    if (go != nullptr)
    {
        Platform::Engine::Object::Destroy(go);
    }
    // The reference is cleared even when there is no resource module, so a second Release with the
    // same `source` does not hand the copy back twice.
    if (source)
    {
        if (ResourceModule* resources = Modules::Resource())
        {
            resources->Destory(source);
        }
        source.reset();
    }
}

} // namespace CorvaFramework::ModelTemplate
