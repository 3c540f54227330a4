#include "framework/lua/ScriptExportAttribute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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
    const ScriptMethodExportAttribute method(std::string("Open"));
    EXPECT_EQ(method.Name, "Open");
    EXPECT_FALSE(method.NotAdditionalClassName);

    const DocExportMethodAttribute doc(DocType::背包, "before");
    EXPECT_EQ(doc.Type, DocType::背包);
    EXPECT_EQ(doc.After, "");
    EXPECT_EQ(static_cast<int>(DocType::Toolkit), 45);
    EXPECT_EQ(static_cast<int>(DocType::图片精灵), 3);
}

TEST(ScriptExportAttributeTest, ArgumentRules)
{
    const InRangeAttribute range(1, 5);
    EXPECT_NO_THROW(range.Validate(std::any(int32_t{1}), "level"));
    EXPECT_NO_THROW(range.Validate(std::any(int32_t{5}), "level"));
    for (int32_t outside : {0, 6})
    {
        try
        {
            range.Validate(std::any(outside), "level");
            ADD_FAILURE() << outside;
        }
        catch (const std::out_of_range& error)
        {
            const std::string text = error.what();
            EXPECT_NE(text.find("min=1,max=5"), std::string::npos) << text;
            EXPECT_NE(text.find("level"), std::string::npos) << text;
        }
    }
    const NotNullAttribute notNull;
    EXPECT_NO_THROW(notNull.Validate(std::any(std::string()), "name"));
    EXPECT_THROW(notNull.Validate(std::any(), "name"), std::invalid_argument);
    EXPECT_THROW(notNull.Validate(std::any(nullptr), "name"), std::invalid_argument);
}

} // namespace
