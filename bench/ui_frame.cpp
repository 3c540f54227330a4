// The UI's cost per graphic. The scene: one screen canvas holding windows of 30 graphics each (a
// background, nine buttons with a label each, eleven icons); the first window sits alone at the left
// edge, the others are stacked over the rest of the screen. An idle engine frame at 300, 1,200 and
// 4,800 graphics (nothing changes), and a press and release on a button of the first window, which is
// at the back of the draw order, so a ray cast passes every other graphic before it hits. The click's
// baseline is a flat hit test over screen rectangles held in an array, written here: back to front,
// the first rectangle holding the point, then up the parents to the first handler; once, as a release
// where the press was casts no ray of its own.
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace
{

using namespace Platform::Engine;

constexpr int GraphicsPerWindow = 30;
constexpr int ButtonsPerWindow = 9;
constexpr int IconsPerWindow = GraphicsPerWindow - 1 - 2 * ButtonsPerWindow;
constexpr float WindowWidth = 300.0f;
constexpr float WindowHeight = 240.0f;
constexpr float ButtonSize = 60.0f;
constexpr float IconSize = 20.0f;

// Where each part of a window sits, as offsets of its lower-left corner from the window's lower-left
// corner; the benchmark's scene and its flat baseline both lay out from these numbers.
Vector2 WindowCorner(int window)
{
    if (window == 0)
    {
        return {10.0f, 200.0f};
    }
    // The rest overlap one another over the right part of the screen.
    return {340.0f + static_cast<float>((window * 37) % 600),
            20.0f + static_cast<float>((window * 23) % 440)};
}

Vector2 ButtonCorner(int button)
{
    return {20.0f + static_cast<float>(button % 3) * 90.0f, 20.0f + static_cast<float>(button / 3) * 70.0f};
}

Vector2 IconCorner(int icon)
{
    return {5.0f + static_cast<float>(icon) * 25.0f, WindowHeight - 25.0f};
}

// The centre of the first window's middle button.
Vector2 ClickPoint()
{
    const Vector2 corner = WindowCorner(0) + ButtonCorner(4);
    return corner + Vector2(ButtonSize * 0.5f, ButtonSize * 0.5f);
}

class ClickCounter : public Behaviour, public IPointerClickHandler
{
public:
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    std::int64_t clicks = 0;
};

// Placed by its lower-left corner in its parent's rectangle, which is anchored at the parent's
// lower-left corner too.
RectTransform& Place(SceneObject& object, Vector2 corner, Vector2 size)
{
    RectTransform& rect = object.AddRectTransform();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(corner);
    return rect;
}

SceneObject* Child(SceneObject& parent, std::string name, Vector2 corner, Vector2 size)
{
    SceneObject* object = SceneObject::Create(std::move(name));
    object->SetParent(&parent);
    Place(*object, corner, size);
    return object;
}

class UiScene
{
public:
    explicit UiScene(int graphics)
        : m_folder(std::filesystem::temp_directory_path() / "corva-bench-ui-frame"),
          m_engine(Options(m_folder))
    {
        SceneObject* root = SceneObject::Create("UI");
        root->AddComponent<Canvas>();
        for (int window = 0; window < graphics / GraphicsPerWindow; ++window)
        {
            SceneObject* frame = Child(*root, "Window" + std::to_string(window), WindowCorner(window),
                                       {WindowWidth, WindowHeight});
            frame->AddComponent<Image>();
            for (int b = 0; b < ButtonsPerWindow; ++b)
            {
                SceneObject* button =
                    Child(*frame, "Button" + std::to_string(b), ButtonCorner(b), {ButtonSize, ButtonSize});
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                if (window == 0 && b == 4)
                {
                    m_counter = button->AddComponent<ClickCounter>();
                }
                SceneObject* label = Child(*button, "Label", {0.0f, 0.0f}, {ButtonSize, ButtonSize});
                label->AddComponent<Text>()->SetText("OK " + std::to_string(b));
                label->GetComponent<Text>()->SetRaycastTarget(false);
            }
            for (int i = 0; i < IconsPerWindow; ++i)
            {
                Child(*frame, "Icon" + std::to_string(i), IconCorner(i), {IconSize, IconSize})
                    ->AddComponent<Image>();
            }
        }
        // Past the first frames' starts and rebuilds.
        for (int frame = 0; frame < 3; ++frame)
        {
            m_engine.Step();
        }
    }
    ~UiScene()
    {
        m_engine.Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    UiScene(const UiScene&) = delete;
    UiScene& operator=(const UiScene&) = delete;

    EngineInstance& Engine() noexcept { return m_engine; }
    std::int64_t Clicks() const noexcept { return m_counter->clicks; }

private:
    static EngineOptions Options(const std::filesystem::path& folder)
    {
        EngineOptions options;
        options.persistentDataPath = folder / "persistent";
        options.streamingAssetsPath = folder / "streaming";
        options.consoleLog = false;
        return options;
    }

    std::filesystem::path m_folder;
    EngineInstance m_engine;
    ClickCounter* m_counter = nullptr;
};

void BM_UiIdleStep(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        scene.Engine().Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiIdleStep)->Arg(300)->Arg(1200)->Arg(4800)->Unit(benchmark::kMicrosecond);

void BM_UiClick(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)));
    EventSystem& events = EventSystem::Current();
    const Vector2 point = ClickPoint();
    for (auto _ : state)
    {
        events.QueuePointerDown(point);
        events.QueuePointerUp(point);
        scene.Engine().RunStage(FrameStage::EventSystem);
    }
    if (scene.Clicks() != static_cast<std::int64_t>(state.iterations()))
    {
        state.SkipWithError("the clicks did not reach the button");
    }
}
BENCHMARK(BM_UiClick)->Arg(300)->Arg(4800)->Unit(benchmark::kMicrosecond);

// The same scene as plain rectangles in draw order (depth first, parents before children), each with
// its parent's index and whether it takes ray casts or handles clicks.
struct FlatNode
{
    float xMin;
    float yMin;
    float xMax;
    float yMax;
    int parent;
    bool target;
    bool handler;
};

std::vector<FlatNode> FlatScene(int graphics)
{
    std::vector<FlatNode> nodes;
    const auto add =
        [&nodes](Vector2 corner, float width, float height, int parent, bool target, bool handler)
    {
        nodes.push_back({corner.x, corner.y, corner.x + width, corner.y + height, parent, target, handler});
        return static_cast<int>(nodes.size()) - 1;
    };
    for (int window = 0; window < graphics / GraphicsPerWindow; ++window)
    {
        const Vector2 corner = WindowCorner(window);
        const int frame = add(corner, WindowWidth, WindowHeight, -1, true, false);
        for (int b = 0; b < ButtonsPerWindow; ++b)
        {
            const int button = add(corner + ButtonCorner(b), ButtonSize, ButtonSize, frame, true, true);
            add(corner + ButtonCorner(b), ButtonSize, ButtonSize, button, false, false);
        }
        for (int i = 0; i < IconsPerWindow; ++i)
        {
            add(corner + IconCorner(i), IconSize, IconSize, frame, true, false);
        }
    }
    return nodes;
}

int FlatHandlerAt(const std::vector<FlatNode>& nodes, Vector2 point)
{
    for (std::size_t i = nodes.size(); i-- > 0;)
    {
        const FlatNode& node = nodes[i];
        if (node.target && point.x >= node.xMin && point.x < node.xMax && point.y >= node.yMin &&
            point.y < node.yMax)
        {
            for (int at = static_cast<int>(i); at >= 0; at = nodes[static_cast<std::size_t>(at)].parent)
            {
                if (nodes[static_cast<std::size_t>(at)].handler)
                {
                    return at;
                }
            }
            return -1;
        }
    }
    return -1;
}

void BM_UiClick_Baseline(benchmark::State& state)
{
    const std::vector<FlatNode> nodes = FlatScene(static_cast<int>(state.range(0)));
    Vector2 point = ClickPoint();
    std::int64_t clicks = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(point);
        const int handler = FlatHandlerAt(nodes, point);
        benchmark::DoNotOptimize(handler);
        clicks += handler >= 0;
    }
    if (clicks != static_cast<std::int64_t>(state.iterations()))
    {
        state.SkipWithError("the flat hit test missed the button");
    }
}
BENCHMARK(BM_UiClick_Baseline)->Arg(300)->Arg(4800)->Unit(benchmark::kMicrosecond);

} // namespace
