#pragma once
// The pop-up information window: a background sprite, an optional icon and corner mark, a stack of
// rich-text labels with cut lines between sections, placed where the scripts say or beside a given
// element. Scripts build it from top to bottom (CreateTips, then AddIcon, AddCornerMark, AddLabel,
// AddCutLine). Every tip joins the class-wide queue from which the element events close tips, oldest
// first, when the player presses anywhere but on one of the front tip's own children.

#include "framework/gui/GUILabel.h"
#include "framework/gui/UIElement.h"
#include "framework/gui/controls/GUIItemIconBtn.h"
#include "framework/gui/controls/GUISprite.h"
#include "platform/engine/Image.h"
#include "platform/lua/LuaStack.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CorvaFramework
{

class GUITips : public UIElement
{
public:
    using TipsPtr = std::shared_ptr<GUITips>;

    // With autoPos the tip is placed beside ele in panel and x, y are not used; h serves only that
    // placement. The tip is w wide and exHeight + 110 high.
    static TipsPtr CreateTips(const std::string& key, const std::string& bgName, int32_t x, int32_t y,
                              const ElementPtr& parent, int32_t w, int32_t h, int32_t maxHeight,
                              int32_t exHeight, bool autoSize, bool autoPos, const ElementPtr& ele,
                              const ElementPtr& panel, bool autoDepth);
    // A plain icon on its background (kept when there is one); itemIconName names an item icon instead.
    static void AddIcon(const TipsPtr& tips, const std::string& spriteName,
                        const std::optional<std::string>& itemIconName,
                        const std::optional<std::string>& itemIconSprite_Bottom);
    static void AddCornerMark(const TipsPtr& tips, const std::string& spriteName, bool isBaseIcon,
                              UIAnchor anchor, UIAroundPivot pivot, int32_t posX, int32_t posY);
    // "\n" and "\t" written out in the value become a line break and a tab.
    static void AddLabel(const TipsPtr& tips, const std::string& value, int32_t x, bool isLabelParent,
                         int32_t fontSize, int32_t defaultHeight);
    // y is not used.
    static void AddCutLine(const TipsPtr& tips, bool isTipsChild, int32_t y);
    // None outside the list.
    static std::shared_ptr<GUILabel> GetLabel(const TipsPtr& tips, int32_t index);
    // The element's centre in the panel's frame (from its lower left corner), from the GUI camera's
    // screen point of its pivot; the third component is 0.
    static Vector3 GetRealScreenPosition(const ElementPtr& element, const ElementPtr& panel);

    // The arithmetic of the two operations above, for a screen point already scaled to the panel.
    static Vector3 CentreFromPivotPoint(Vector3 point, UIAroundPivot pivot, int32_t width, int32_t height);
    // Where a tip of w by h goes beside an element whose centre is (px, py) in a PW by PH panel: right of it
    // when it fits there, else left, 10 units clear; top or bottom edges lined up; centred in height when
    // it would leave the panel.
    static void PlaceBeside(float px, float py, int32_t PW, int32_t PH, int32_t EW, int32_t EH, int32_t w,
                            int32_t h, int32_t& x, int32_t& y);

    // Every tip created, oldest first.
    static std::deque<ElementPtr>& tipsQueue();
    // The same queue as a list, for scripts.
    std::vector<ElementPtr> QueuedTips() const;

    std::string TipsName() const;
    void TipsName(const std::string& value);
    bool AutoSize() const;
    void AutoSize(bool value);
    std::string FontName() const;
    void FontName(const std::string& value);
    int32_t FontSize() const;
    void FontSize(int32_t value);
    // The item icon and the picture under it, while their guids still name elements of those kinds.
    std::shared_ptr<GUIItemIconBtn> ItemIcon() const;
    std::shared_ptr<GUISprite> itemIconSprite_Bottom() const;
    Platform::Engine::Image* Img() const;
    // The background's native size, when it has a sprite.
    void OnAutoSize();

    // Guid to key of every element added directly to the tip.
    std::map<uint64_t, std::string> tipsChildGuid;
    // The same map for scripts, keyed by the guid in the text form scripts hold guids in (GUI.GetGuid).
    std::map<std::string, std::string> ChildGuids() const;
    int32_t TipsHeight = 0;
    std::shared_ptr<GUISprite> Icon;
    ElementPtr Icon_Bg;
    std::string itemIcon_Guid;
    std::string itemIconSprite_Bottom_Guid;
    std::shared_ptr<GUISprite> CornerMark;
    ElementPtr scr;
    ElementPtr tmp;
    std::shared_ptr<GUISprite> LabelsParent_Scr;
    int32_t TopLabelHeight = 0;
    int32_t ExtraHeight = 0;
    int32_t MaxHeight = 0;
    std::vector<std::shared_ptr<GUILabel>> labelList;
    int32_t lineInterval = 4;
    bool hasBtn = false;

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void AddChild(const ElementPtr& child) override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
};

} // namespace CorvaFramework

namespace Platform::Lua
{

// A text-keyed map as a Lua table of the same keys and values (read only: scripts get a new table).
template <> struct Stack<std::map<std::string, std::string>>
{
    static void Push(lua_State* L, const std::map<std::string, std::string>& values)
    {
        lua_createtable(L, 0, static_cast<int>(values.size()));
        for (const auto& [key, value] : values)
        {
            lua_pushlstring(L, key.data(), key.size());
            lua_pushlstring(L, value.data(), value.size());
            lua_rawset(L, -3);
        }
    }
};

} // namespace Platform::Lua
