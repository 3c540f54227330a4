#pragma once
// Element classes for the element tests: one with a UI scene object, one whose content arrives later,
// and one that records its lifecycle calls into a shared journal.

#include "framework/gui/UIElement.h"
#include "framework/model/CGameObject.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{

// Creates its main scene object (a UI object named by its key) as windows and controls do.
class SceneElement : public CorvaFramework::UIElement
{
public:
    void OnCreate(int32_t, int32_t, int32_t, int32_t) override
    {
        MainGo(CorvaFramework::CGameObject::Create(Key(), nullptr, true));
    }
};

// Not ready until `ready` is set: creation leaves it uninitialised and hidden.
class LateElement : public SceneElement
{
public:
    bool ready = false;
    int initializeCallBacks = 0;
    bool isInitializeCheck() const override { return ready; }
    void InitializeCallBack() override { ++initializeCallBacks; }
};

// Writes "release:<key>" and "destroy:<key>" into a journal the test owns.
class JournalElement : public CorvaFramework::UIElement
{
public:
    std::vector<std::string>* journal = nullptr;
    void OnRelease() override
    {
        if (journal != nullptr)
        {
            journal->push_back("release:" + Key());
        }
    }
    void OnDestroy() override
    {
        if (journal != nullptr)
        {
            journal->push_back("destroy:" + Key());
        }
    }
};

// A layer canvas: sets its children's parent and depth range without listing them.
class CanvasElement : public CorvaFramework::UIElement
{
protected:
    bool ListsAddedChildren() const override { return false; }
};

// Gives tests the element's protected bookkeeping.
class OpenElement : public CorvaFramework::UIElement
{
public:
    using UIElement::cur_CoroutineList;
    using UIElement::m_ResoureNames;
    using UIElement::m_SpriteNames;
    using UIElement::m_UserData;
};

class OpenSceneElement : public SceneElement
{
public:
    using UIElement::m_EventTriggerSwitch;
};

class UIElementTest : public EngineTest
{
protected:
    template <class T = CorvaFramework::UIElement>
    static std::shared_ptr<T>
    Make(const std::string& key, const CorvaFramework::UIElement::ElementPtr& parent = nullptr,
         bool autoDepth = false, int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0)
    {
        return CorvaFramework::UIElement::Create<T>(key, parent, x, y, w, h, autoDepth);
    }

    CDebugCapture logs;
};

} // namespace CorvaTest
