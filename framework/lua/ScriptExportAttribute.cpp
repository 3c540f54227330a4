/*
 * Implements the two argument rules and builds the tables of marked names. A rule unpacks a
 * std::any by its exact stored type and throws when the value fails, so a normal return means it
 * passed. The tables are function-local statics, built on the first call and then handed out by
 * const reference; their entries are string literals, so the raw name pointers stay valid.
 */
#include "framework/lua/ScriptExportAttribute.h"

#include <cstdint>
#include <stdexcept>

#include "platform/runtime/Format.h"

namespace CorvaFramework
{

namespace
{

bool IsNull(const std::any& value)
{
    if (!value.has_value())
    {
        return true;
    }
    // A box holding nullptr does have a value, so the test above alone would let it through. Zero,
    // false and empty strings are of other types and count as present.
    if (const auto* pointer = std::any_cast<std::nullptr_t>(&value))
    {
        (void)pointer;
        return true;
    }
    return false;
}

// Wider integers are compared whole, never narrowed: 4294967299 is out of range, not 3.
int64_t AsInteger(const std::any& value, const std::string& argumentName)
{
    // any_cast matches the stored type exactly and never converts, so each accepted width needs
    // its own test. Types without one, such as bool or double, end at the throw below, as does an
    // empty box.
    if (const auto* v = std::any_cast<int32_t>(&value))
    {
        return *v;
    }
    if (const auto* v = std::any_cast<int64_t>(&value))
    {
        return *v;
    }
    if (const auto* v = std::any_cast<uint32_t>(&value))
    {
        return *v;
    }
    if (const auto* v = std::any_cast<uint64_t>(&value))
    {
        // Values past the signed range are clamped, since a plain cast would turn 2^64 - 1 into
        // -1, which a range of -5 to 5 would accept. INT64_MAX lies above every 32-bit maximum, so
        // the clamped value is still refused.
        return *v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(*v);
    }
    if (const auto* v = std::any_cast<int16_t>(&value))
    {
        return *v;
    }
    throw std::invalid_argument("Value is not an integer. Parameter name: " + argumentName);
}

} // namespace

void NotNullAttribute::Validate(const std::any& value, const std::string& argumentName) const
{
    if (IsNull(value))
    {
        throw std::invalid_argument("Value cannot be null. Parameter name: " + argumentName);
    }
}

void InRangeAttribute::Validate(const std::any& value, const std::string& argumentName) const
{
    const int64_t number = AsInteger(value, argumentName);
    // The 32-bit bounds widen to 64 bits for the comparison. Both ends are included: with min 1
    // and max 5, 5 passes and 6 throws. If min is greater than max, no value passes.
    if (number < min || number > max)
    {
        throw std::out_of_range(Platform::Runtime::Format("min={0},max={1}", min, max) +
                                "\nParameter name: " + argumentName);
    }
}

const std::vector<ScriptClassMark>& ScriptClassMarks()
{
    using T = ScriptExportType;
    // Those with an export name are exported under their own; GUIScript, UIElement, ConvertUtility and the
    // game logic classes carry none.
    const auto named = [](const char* name, T type) {
        return ScriptClassMark{name, ScriptClassExportAttribute(type, name)};
    };
    const auto plain = [](const char* name, T type) {
        // Leaves the mark's Name empty, which stands for the class's own name; the form above
        // stores the name explicitly.
        return ScriptClassMark{name, ScriptClassExportAttribute(type)};
    };
    // The initializer runs once, during the first call, so capturing the two local helpers by
    // reference is fine: they are still alive then, and nothing keeps the references afterwards.
    static const std::vector<ScriptClassMark> marks = [&]
    {
        // Rows are grouped by category: 30 GUI, 6 GameLogic, 2 Toolkit and 28 LogicData, 66 in
        // all. Adding or removing a class changes the count stated in the header.
        std::vector<ScriptClassMark> all;
        for (const char* name : {"GUIButton",        "GUIEnhanceScrollView",
                                 "GUIGroup",         "GUIInputField",
                                 "GUIItemIconBtn",   "GUILabel",
                                 "GUIList",          "GUILoopList",
                                 "GUILoopListChat",  "GUILoopScrollRect",
                                 "GUIMaskSprite",    "GUIPanel",
                                 "GUIParticle",      "GUIPrefab",
                                 "GUIRawImage",      "GUIRawImageChild",
                                 "GUIRawImageModel", "GUIRawImageTexture",
                                 "GUIRichText",      "GUIScrollList",
                                 "GUIScrollRect",    "GUISlider",
                                 "GUISliderLock",    "GUISprite",
                                 "GUISpriteFrame",   "GUITips",
                                 "GUIToggle",        "GUIUrlText"})
        {
            all.push_back(named(name, T::GUI));
        }
        all.push_back(plain("GUIScript", T::GUI));
        all.push_back(plain("UIElement", T::GUI));
        for (const char* name : {"FrameworkText", "LoadingModule", "ProfilerModule", "LauncherPreLoad",
                                 "GameText", "GameGeneralScriptUtility"})
        {
            all.push_back(plain(name, T::GameLogic));
        }
        all.push_back(plain("ConvertUtility", T::Toolkit));
        all.push_back(named("DeviceUtility", T::Toolkit));
        for (const char* name :
             {"ActivityDataManager",     "ChatDataManager",     "CommerceDataManager", "DiscipleDataManager",
              "EnhanceDataManager",      "ExamDataManager",     "FactionDataManager",  "FriendDataManager",
              "FunctionOpenDataManager", "GameDataManager",     "GuardDataManager",    "ItemDataManager",
              "LadderDataManager",       "MailDataManager",     "MallDataManager",     "MarryDataManager",
              "PVPDataManager",          "PaymentDataManager",  "PetDataManager",      "QuestDataManager",
              "RankDataManager",         "ShopDataManager",     "SkillDataManager",    "StallDataManager",
              "TeamDataManager",         "TradeP2PDataManager", "LoginManager",        "MovieManager"})
        {
            all.push_back(named(name, T::LogicData));
        }
        return all;
    }();
    return marks;
}

const std::vector<ScriptMemberMark>& ScriptFieldMarks()
{
    // The outer braces are the list and the inner pair is one class and member entry. The class
    // named here also has its own row in ScriptClassMarks.
    static const std::vector<ScriptMemberMark> marks{{"GameDataManager", "RoleBriefInfos"}};
    return marks;
}

const std::vector<const char*>& LuaScriptNoWrapClasses()
{
    // This name has no row in ScriptClassMarks; the two tables do not overlap.
    static const std::vector<const char*> marks{"VerFileListDataPool"};
    return marks;
}

const std::vector<const char*>& DocEnumMarks()
{
    // Holds bare names only, with no DocType chapter or description text beside them.
    static const std::vector<const char*> marks{
        "ULE",        "UCE",       "UIAnchor",     "UIAroundPivot", "SpriteFillMethod",
        "SpriteType", "LabelType", "GUITweenType", "eCanvasGroup"};
    return marks;
}

} // namespace CorvaFramework
