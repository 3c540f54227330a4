/*
 * Checks the export marks as plain values, then the lists of marked classes and fields built from
 * them. Construction comes first: what each constructor stores, and which overload a string
 * literal selects. Compile-time assertions put the same overload question to LuaModule, so a wrong
 * overload there stops the build instead of failing a run. The later tests feed boxed values to
 * the two argument validators and count the registered marks by category, so adding or removing a
 * marked class means updating the totals here.
 */
#include "framework/lua/ScriptExportAttribute.h"
#include "framework/lua/LuaModule.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace
{

using namespace CorvaFramework;

TEST(ScriptExportAttributeTest, ConstructorsSetOnlyTheirFields)
{
    const ScriptClassExportAttribute plain(ScriptExportType::GUI);
    EXPECT_EQ(plain.Name, "");
    EXPECT_EQ(plain.Tag, "");
    EXPECT_FALSE(plain.NotAdditionalClassName);
    EXPECT_EQ(plain.ScriptType, ScriptExportType::GUI);
    const ScriptClassExportAttribute named(ScriptExportType::LogicData, "Bag", "items");
    EXPECT_EQ(named.Name, "Bag");
    EXPECT_EQ(named.Tag, "items");

    const ScriptPropertyExportAttribute property(true, "Count", true, false);
    EXPECT_TRUE(property.NotAdditionalClassName);
    EXPECT_EQ(property.Name, "Count");
    EXPECT_TRUE(property.NotAdditionalSetName);
    EXPECT_FALSE(property.NotAdditionalGetName);
    // The explicit std::string keeps overload choice out of this test; bare literals are covered
    // by the next one.
    const ScriptMethodExportAttribute method(std::string("Open"));
    EXPECT_EQ(method.Name, "Open");
    EXPECT_FALSE(method.NotAdditionalClassName);

    const DocExportMethodAttribute doc(DocType::背包, "before");
    EXPECT_EQ(doc.Type, DocType::背包);
    EXPECT_EQ(doc.After, "");
    // These pin the numeric values, so inserting or reordering enumerators fails here.
    EXPECT_EQ(static_cast<int>(DocType::Toolkit), 45);
    EXPECT_EQ(static_cast<int>(DocType::图片精灵), 3);
}

// The marks' text forms in the form they are written, string literals: never taken as the switch.
TEST(ScriptExportAttributeTest, LiteralNamesPickTheTextForms)
{
    // A literal decays to a pointer, and pointer to bool is a standard conversion that outranks
    // the user-defined one to std::string. Against a plain bool overload, "Open" would set the
    // switch and leave Name empty, so both fields are checked.
    const ScriptMethodExportAttribute open("Open");
    EXPECT_EQ(open.Name, "Open");
    EXPECT_FALSE(open.NotAdditionalClassName);
    const ScriptMethodExportAttribute tagged("Name", "Tag");
    EXPECT_EQ(tagged.Name, "Name");
    EXPECT_EQ(tagged.Tag, "Tag");
    EXPECT_FALSE(tagged.NotAdditionalClassName);
    const ScriptEnumExportAttribute renamed("eKind");
    EXPECT_EQ(renamed.Name, "eKind");
    const ScriptInterfaceExportAttribute face("IShow");
    EXPECT_EQ(face.Name, "IShow");
    EXPECT_FALSE(face.NotAdditionalClassName);
    const ScriptPropertyExportAttribute property("Count", "items");
    EXPECT_EQ(property.Name, "Count");
    EXPECT_EQ(property.Tag, "items");
    const ScriptFieldExportAttribute field("Level");
    EXPECT_EQ(field.Name, "Level");
    const ScriptExportBaseAttribute base("Base", "tag");
    EXPECT_EQ(base.Name, "Base");
    EXPECT_EQ(base.Tag, "tag");

    // The switch forms still take a bool, and only a bool.
    const ScriptMethodExportAttribute bare(true, "Close");
    EXPECT_TRUE(bare.NotAdditionalClassName);
    EXPECT_EQ(bare.Name, "Close");
    static_assert(!std::is_constructible_v<ScriptMethodExportAttribute, const char*, int>);
    static_assert(!std::is_constructible_v<ScriptPropertyExportAttribute, const char*, const char*, bool, bool>);
}

// The script module's calls in the literal form: two literals never make the first the log switch.
template <class M>
concept TakesAFunctionNameAsTheSwitch = requires(M& module) { module.CallFunction("Login.Open", "Login.Close"); };
// The call has to depend on the template parameter M: an ill-formed call then makes the concept
// false instead of being a compile error.
template <class M>
concept CallsByName = requires(M& module) {
    module.CallFunction("Login.Open");
    module.CallFunction(true, "Login.Open");
};
static_assert(!TakesAFunctionNameAsTheSwitch<LuaModule>);
static_assert(CallsByName<LuaModule>);

TEST(ScriptExportAttributeTest, ArgumentRules)
{
    // Both bounds are inclusive, so 1 and 5 pass.
    const InRangeAttribute range(1, 5);
    EXPECT_NO_THROW(range.Validate(std::any(int32_t{1}), "level"));
    EXPECT_NO_THROW(range.Validate(std::any(int32_t{5}), "level"));
    EXPECT_NO_THROW(range.Validate(std::any(int64_t{3}), "level"));
    // The wide values catch a check that narrows first: 4294967299 is 2^32 + 3 and would become 3
    // in 32 bits, and -4294967295 would become 1, both inside 1 to 5.
    for (const std::any& outside : {std::any(int32_t{0}), std::any(int32_t{6}), std::any(int64_t{4294967299}),
                                    std::any(uint32_t{4294967295U}), std::any(uint64_t{18446744073709551615ULL}),
                                    std::any(int64_t{-4294967295})})
    {
        try
        {
            range.Validate(outside, "level");
            ADD_FAILURE() << "accepted a value outside the range";
        }
        catch (const std::out_of_range& error)
        {
            // The message has to carry both the bounds and the argument's name.
            const std::string text = error.what();
            EXPECT_NE(text.find("min=1,max=5"), std::string::npos) << text;
            EXPECT_NE(text.find("level"), std::string::npos) << text;
        }
    }
    const NotNullAttribute notNull;
    // An empty string still counts as a value; an empty std::any and one holding nullptr both
    // count as null.
    EXPECT_NO_THROW(notNull.Validate(std::any(std::string()), "name"));
    EXPECT_THROW(notNull.Validate(std::any(), "name"), std::invalid_argument);
    EXPECT_THROW(notNull.Validate(std::any(nullptr), "name"), std::invalid_argument);
}

TEST(ScriptExportAttributeTest, TheMarkedClassesAndTheirCategories)
{
    std::map<ScriptExportType, int> byType;
    std::set<std::string> names;
    for (const ScriptClassMark& entry : ScriptClassMarks())
    {
        ++byType[entry.mark.ScriptType];
        EXPECT_TRUE(names.insert(entry.className).second) << entry.className;
        const std::string name = entry.className;
        // The comparison works both ways: these classes must have an empty mark name, and every
        // other class must have one.
        const bool unnamed = name == "GUIScript" || name == "UIElement" || name == "ConvertUtility" ||
                             entry.mark.ScriptType == ScriptExportType::GameLogic;
        EXPECT_EQ(entry.mark.Name.empty(), unnamed) << entry.className;
    }
    // The four category counts below add up to this total: 30 + 6 + 2 + 28 = 66.
    EXPECT_EQ(names.size(), 66u);
    EXPECT_EQ(byType[ScriptExportType::GUI], 30);
    EXPECT_EQ(byType[ScriptExportType::GameLogic], 6);
    EXPECT_EQ(byType[ScriptExportType::Toolkit], 2);
    EXPECT_EQ(byType[ScriptExportType::LogicData], 28);
    EXPECT_EQ(byType.count(ScriptExportType::Config), 0u) << "no class uses Config";
    EXPECT_TRUE(names.contains("TradeP2PDataManager") && names.contains("MovieManager"));

    // ASSERT rather than EXPECT, because element 0 is read next and must exist.
    ASSERT_EQ(ScriptFieldMarks().size(), 1u);
    EXPECT_EQ(std::string(ScriptFieldMarks()[0].memberName), "RoleBriefInfos");
    ASSERT_EQ(LuaScriptNoWrapClasses().size(), 1u);
    EXPECT_EQ(std::string(LuaScriptNoWrapClasses()[0]), "VerFileListDataPool");
    EXPECT_EQ(DocEnumMarks().size(), 9u);
}

} // namespace
