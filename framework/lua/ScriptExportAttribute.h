#pragma once
// Declarative marks of the script-facing surface: which classes, enumerations and members scripts see,
// under which name and category, which members the wrappers leave out, and the texts of the script
// API's documentation. Nothing reads them at run time; the tables at the end carry them beside the
// names of the items they mark. The two argument rules check a value each.

#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

namespace CorvaFramework
{

enum class ScriptExportType : int32_t
{
    Config = 0,
    GUI = 1,
    GameLogic = 2,
    LogicData = 3,
    Toolkit = 4,
};

// A switch parameter that takes a bool only: a string literal (a pointer, which converts to bool ahead
// of any text) never picks a switch form over the text forms beside it.
template <class B>
concept ExportSwitch = std::same_as<B, bool>;

struct ScriptExportBaseAttribute
{
    ScriptExportBaseAttribute() = default;
    explicit ScriptExportBaseAttribute(std::string rename) : Name(std::move(rename)) {}
    ScriptExportBaseAttribute(std::string rename, std::string tag)
        : Name(std::move(rename)), Tag(std::move(tag))
    {
    }
    template <ExportSwitch B>
    explicit ScriptExportBaseAttribute(B notAdditionalClassName)
        : NotAdditionalClassName(notAdditionalClassName)
    {
    }
    template <ExportSwitch B>
    ScriptExportBaseAttribute(B notAdditionalClassName, std::string rename)
        : Name(std::move(rename)), NotAdditionalClassName(notAdditionalClassName)
    {
    }
    template <ExportSwitch B>
    ScriptExportBaseAttribute(B notAdditionalClassName, std::string rename, std::string tag)
        : Name(std::move(rename)), NotAdditionalClassName(notAdditionalClassName), Tag(std::move(tag))
    {
    }

    // The exported name; empty: the item's own.
    std::string Name;
    // Do not prefix the class name.
    bool NotAdditionalClassName = false;
    std::string Tag;
};

struct ScriptClassExportAttribute : ScriptExportBaseAttribute
{
    explicit ScriptClassExportAttribute(ScriptExportType type) : ScriptType(type) {}
    ScriptClassExportAttribute(ScriptExportType type, std::string rename)
        : ScriptExportBaseAttribute(std::move(rename)), ScriptType(type)
    {
    }
    ScriptClassExportAttribute(ScriptExportType type, std::string rename, std::string tag)
        : ScriptExportBaseAttribute(std::move(rename), std::move(tag)), ScriptType(type)
    {
    }

    ScriptExportType ScriptType = ScriptExportType::Config;
};

// Enumerations and methods: (notAdditionalClassName), (rename), (rename, tag), (notAdditionalClassName,
// rename).
struct ScriptEnumExportAttribute : ScriptExportBaseAttribute
{
    template <ExportSwitch B>
    explicit ScriptEnumExportAttribute(B notAdditionalClassName)
        : ScriptExportBaseAttribute(notAdditionalClassName)
    {
    }
    explicit ScriptEnumExportAttribute(std::string rename) : ScriptExportBaseAttribute(std::move(rename)) {}
    ScriptEnumExportAttribute(std::string rename, std::string tag)
        : ScriptExportBaseAttribute(std::move(rename), std::move(tag))
    {
    }
    template <ExportSwitch B>
    ScriptEnumExportAttribute(B notAdditionalClassName, std::string rename)
        : ScriptExportBaseAttribute(notAdditionalClassName, std::move(rename))
    {
    }
};

struct ScriptMethodExportAttribute : ScriptEnumExportAttribute
{
    using ScriptEnumExportAttribute::ScriptEnumExportAttribute;
};

struct ScriptInterfaceExportAttribute : ScriptExportBaseAttribute
{
    template <ExportSwitch B>
    explicit ScriptInterfaceExportAttribute(B notAdditionalClassName)
        : ScriptExportBaseAttribute(notAdditionalClassName)
    {
    }
    explicit ScriptInterfaceExportAttribute(std::string rename) : ScriptExportBaseAttribute(std::move(rename))
    {
    }
    template <ExportSwitch B>
    ScriptInterfaceExportAttribute(B notAdditionalClassName, std::string rename)
        : ScriptExportBaseAttribute(notAdditionalClassName, std::move(rename))
    {
    }
};

// Properties and fields, with the switches of the extra setter and getter names.
struct ScriptPropertyExportAttribute : ScriptEnumExportAttribute
{
    using ScriptEnumExportAttribute::ScriptEnumExportAttribute;
    template <ExportSwitch B>
    ScriptPropertyExportAttribute(B notAdditionalClassName, std::string rename, bool notAdditionalSetName,
                                  bool notAdditionalGetName)
        : ScriptEnumExportAttribute(notAdditionalClassName, std::move(rename)),
          NotAdditionalSetName(notAdditionalSetName), NotAdditionalGetName(notAdditionalGetName)
    {
    }

    bool NotAdditionalSetName = false;
    bool NotAdditionalGetName = false;
};

struct ScriptFieldExportAttribute : ScriptPropertyExportAttribute
{
    using ScriptPropertyExportAttribute::ScriptPropertyExportAttribute;
};

// A member or class the Lua wrappers leave out.
struct LuaScriptNoWrapAttribute
{
};

// The chapters of the script API's documentation.
enum class DocType : int32_t
{
    None,
    UIElement,
    GUIPanel,
    图片精灵,
    UM消息,
    GUI,
    GUIButton,
    GUIEnhanceScrollView,
    GUIGroup,
    GUIInputField,
    GUIItemIconBtn,
    GUILabel,
    GUIList,
    GUILoopList,
    GUILoopListChat,
    GUILoopScrollRect,
    GUIRawImage,
    GUIRawImageChild,
    GUIRawImageModel,
    GUIRawImageTexture,
    GUIRichText,
    GUIScrollList,
    GUIScrollRect,
    GUISlider,
    GUISliderLock,
    GUISpriteFrame,
    GUIToggle,
    Enum,
    CL,
    LD,
    背包,
    系统开启提示,
    剧情,
    队伍,
    任务,
    商店,
    聊天,
    活动,
    帮派,
    技能,
    侍从,
    装备,
    生产,
    摆摊,
    交易,
    Toolkit,
};

struct DocExportAttribute
{
    DocExportAttribute() = default;
    DocExportAttribute(DocType type, std::string before) : Before(std::move(before)), Type(type) {}
    DocExportAttribute(DocType type, std::string before, std::string after)
        : Before(std::move(before)), After(std::move(after)), Type(type)
    {
    }

    std::string Before;
    std::string After;
    DocType Type = DocType::None;
};

// The kinds of entry; each takes (type, before) and (type, before, after).
struct DocEnumExportAttribute : DocExportAttribute
{
    DocEnumExportAttribute(DocType type, std::string before) : DocExportAttribute(type, std::move(before)) {}
    DocEnumExportAttribute(DocType type, std::string before, std::string after)
        : DocExportAttribute(type, std::move(before), std::move(after))
    {
    }
};
struct DocExportMethodAttribute : DocEnumExportAttribute
{
    using DocEnumExportAttribute::DocEnumExportAttribute;
};
struct DocPropertyExportAttribute : DocEnumExportAttribute
{
    using DocEnumExportAttribute::DocEnumExportAttribute;
};
struct DocPropertyGetExportAttribute : DocEnumExportAttribute
{
    using DocEnumExportAttribute::DocEnumExportAttribute;
};
struct DocPropertySetExportAttribute : DocEnumExportAttribute
{
    using DocEnumExportAttribute::DocEnumExportAttribute;
};

// The text of one enumeration value.
struct DocValueExportAttribute
{
    explicit DocValueExportAttribute(std::string detailed) : Detailed(std::move(detailed)) {}
    std::string Detailed;
};

// An argument rule; Validate throws std::invalid_argument (null) or std::out_of_range.
class ArgumentValidationAttribute
{
public:
    virtual ~ArgumentValidationAttribute() = default;
    virtual void Validate(const std::any& value, const std::string& argumentName) const = 0;
};

// Refuses a null value (an empty std::any or a null pointer); an empty text passes.
class NotNullAttribute final : public ArgumentValidationAttribute
{
public:
    void Validate(const std::any& value, const std::string& argumentName) const override;
};

class InRangeAttribute final : public ArgumentValidationAttribute
{
public:
    InRangeAttribute(int32_t min, int32_t max) : min(min), max(max) {}
    // The value as a 32-bit integer; min <= value <= max passes.
    void Validate(const std::any& value, const std::string& argumentName) const override;

    int32_t min;
    int32_t max;
};

// The marks of the marked classes, members and enumerations, beside the names of what they mark (the
// exported functions themselves are the rows of the .bind files).
struct ScriptClassMark
{
    const char* className;
    ScriptClassExportAttribute mark;
};
struct ScriptMemberMark
{
    const char* className;
    const char* memberName;
};
// The 66 exported classes with their categories.
const std::vector<ScriptClassMark>& ScriptClassMarks();
// The one exported field.
const std::vector<ScriptMemberMark>& ScriptFieldMarks();
// The classes the Lua wrappers leave out.
const std::vector<const char*>& LuaScriptNoWrapClasses();
// The enumerations of the documentation.
const std::vector<const char*>& DocEnumMarks();

} // namespace CorvaFramework
