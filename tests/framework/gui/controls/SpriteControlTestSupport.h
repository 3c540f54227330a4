/*
 * Feeds the sprite manager with atlas rows and atlas loads that a test controls by hand. AddAtlas
 * puts a row in the data pool and reloads the manager; a control asking for a sprite then leaves a
 * request in PendingResources, and nothing arrives until the test calls Complete with its index.
 * The pool, the manager and the static resources outlive a test, so the fixture clears them and
 * detaches its loader at the end.
 */
#pragma once
// A GUI sprite table over atlas rows the test adds, with a resource layer whose atlas loads the test
// completes, for the picture controls' tests.

#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/UIElement.h"
#include "platform/engine/AssetBundle.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{

// A loader that answers no request by itself, so a test can look at a control while its sprite is
// still on the way.
class PendingResources final : public CorvaFramework::IGUIResourceLoader
{
public:
    struct Request
    {
        int32_t key;
        CorvaFramework::OnResourceLoad callback;
        std::any data;
    };

    // Queues the request without calling back. The cache type and the last flag are not recorded.
    void Load(int32_t key, CorvaFramework::OnResourceLoad callback, ::CacheType, std::any dataParm,
              bool) override
    {
        requests.push_back({key, std::move(callback), std::move(dataParm)});
    }
    CorvaFramework::EngineAsset InstantiatesSprite(const CorvaFramework::Asset& asset,
                                                   const std::string& name) override
    {
        // Falls back to an empty list when the asset has no objects, so a missing list and an
        // unknown name both end in null.
        for (const auto& entry : asset.Objects().value_or(std::vector<CorvaFramework::EngineAsset>{}))
        {
            if (entry->Name() == name)
            {
                return entry;
            }
        }
        return nullptr;
    }
    void Destory(CorvaFramework::EngineAsset& object) override { object.reset(); }

    // Completes request i as an atlas holding the named sprites.
    void Complete(std::size_t i, const std::vector<std::string>& sprites)
    {
        // Completed requests stay in the list, so indices keep their meaning throughout a test. An
        // index past the end throws.
        Request& request = requests.at(i);
        std::vector<CorvaFramework::EngineAsset> entries;
        for (const std::string& name : sprites)
        {
            // The entries carry a name and the sprite kind but no bytes; InstantiatesSprite above
            // matches on the name alone.
            entries.push_back(std::make_shared<Platform::Engine::BundleAsset>(
                name, Platform::Engine::AssetKind::Sprite, std::make_shared<const std::vector<uint8_t>>()));
        }
        auto asset = CorvaFramework::Asset::Create(request.key, nullptr, CorvaFramework::AssetArray(std::move(entries)),
                                                   request.data, false);
        request.callback(request.key, *asset);
        // Released after the callback returns, so the asset is held for the callback's whole run.
        CorvaFramework::Asset::Release(asset);
    }

    std::vector<Request> requests;
};

inline CorvaFramework::SpriteData SpriteEntry(const std::string& name, Platform::Engine::Rect rect,
                                              Platform::Engine::Vector4 border = {})
{
    CorvaFramework::SpriteData data;
    data.name = name;
    data.rect = rect;
    data.pivot = Platform::Engine::Vector2(0.5f, 0.5f);
    data.border = border;
    return data;
}

class SpriteControlTest : public UIElementTest
{
protected:
    static constexpr uint64_t GrayMatKey = 900001;

    void SetUp() override
    {
        ::GUIAtlasDataPool::Instance().Clear();
        CorvaFramework::GUISpriteManager::Instance().ClearDatas();
        // The manager is a singleton and keeps a pointer to this fixture's member, so TearDown
        // must reset it before the fixture is destroyed.
        CorvaFramework::GUISpriteManager::Instance().SetResourceLoader(&resources);
        CorvaFramework::UIElement::MatName::GrayMat(GrayMatKey);
    }
    void TearDown() override
    {
        CorvaFramework::GUISpriteManager::Instance().SetResourceLoader(nullptr);
        ::GUIAtlasDataPool::Instance().Clear();
        CorvaFramework::GUISpriteManager::Instance().ClearDatas();
        CorvaFramework::UIElement::staticRes().clear();
        UIElementTest::TearDown();
    }

    void AddAtlas(int32_t key, std::vector<CorvaFramework::SpriteData> entries, int32_t w = 256, int32_t h = 256)
    {
        auto row = std::make_shared<::GUIAtlas>();
        row->Key = key;
        row->W = w;
        row->H = h;
        for (auto& entry : entries)
        {
            // Stamps the atlas key on the entries, which is why SpriteEntry leaves it unset.
            entry.atlasKey = key;
        }
        row->Sprites = std::move(entries);
        ASSERT_TRUE(::GUIAtlasDataPool::Instance().Add(key, row));
        // The reload follows the insert so that the manager takes in the new row.
        CorvaFramework::GUISpriteManager::Instance().ReLoadDataPool();
    }
    // The holds the sprite table counts for the name.
    static int Holds(const std::string& name)
    {
        // A name the manager has not loaded counts as zero holds.
        const auto& loaded = CorvaFramework::GUISpriteManager::Instance().Sprites();
        const auto found = loaded.find(name);
        return found != loaded.end() ? static_cast<int>(found->second->RefCount()) : 0;
    }

    PendingResources resources;
};

} // namespace CorvaTest
