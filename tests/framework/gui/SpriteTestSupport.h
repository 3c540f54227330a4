#pragma once
// An element as the GUI's sprite tables see it, for tests.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/GUISpriteManager.h"

namespace CorvaTest
{

using CorvaFramework::Asset;
using CorvaFramework::GUISpriteManager;
using CorvaFramework::IGUIResourceTarget;
using Platform::Engine::Sprite;

// An element as the sprite tables see it: it keeps one entry per answered hold and gives them back when
// released; an answer that arrives after its release goes straight back.
class FakeElement final : public IGUIResourceTarget, public std::enable_shared_from_this<FakeElement>
{
public:
    struct Answer
    {
        std::string name;
        std::shared_ptr<Sprite> sprite;
    };

    bool IsDestroy() const override { return released; }
    void OnLoadSprite(const std::string& name, const std::shared_ptr<Sprite>& sprite) override
    {
        if (released)
        {
            GUISpriteManager::Instance().UnLoadSprite(name, this);
            ++givenBackLate;
            return;
        }
        answers.push_back({name, sprite});
        holds.push_back(name);
    }
    void OnLoadResoure(int32_t key, Asset& asset) override
    {
        resources.push_back(key);
        EXPECT_FALSE(asset.IsInvalid());
    }
    bool IsStaticResKey(int32_t key) const override { return key == staticKey; }

    void Release()
    {
        released = true;
        while (!holds.empty())
        {
            std::string name = holds.back();
            holds.pop_back();
            GUISpriteManager::Instance().UnLoadSprite(name, this);
        }
    }
    void GiveBack(const std::string& name)
    {
        const auto found = std::find(holds.begin(), holds.end(), name);
        if (found != holds.end())
        {
            holds.erase(found);
            GUISpriteManager::Instance().UnLoadSprite(name, this);
        }
    }

    bool released = false;
    int givenBackLate = 0;
    int32_t staticKey = -1;
    std::vector<Answer> answers;
    std::vector<std::string> holds;
    std::vector<int32_t> resources;
};

} // namespace CorvaTest
