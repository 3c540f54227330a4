#pragma once
// The fixture of the generated-table tests: a fresh engine and log, the generated tables registered,
// and the four forms of one row as bytes and text.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "tables/engine/TableRegistry.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

namespace TablesTest
{

using CorvaTest::Bytes;

// Bytes written as hex pairs separated by blanks ("01 00 2C").
inline Bytes Hex(std::string_view text)
{
    Bytes bytes;
    std::istringstream in{std::string(text)};
    std::string pair;
    while (in >> pair)
        bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

class TablesTest : public ::testing::Test
{
protected:
    TablesTest() { CorvaTables::RegisterTables(); }

    template <class Row> static Bytes BinaryOf(const Row& row)
    {
        CorvaFramework::BinaryWriter writer;
        row.ToBinary(writer);
        return writer.TakeBytes();
    }
    // Reads the bytes into a fresh row; every byte must be taken.
    template <class Row> static Row FromBytes(const Bytes& bytes)
    {
        Row row;
        CorvaFramework::BinaryReader reader(bytes);
        row.FromBinary(reader);
        EXPECT_EQ(reader.Remaining(), 0u);
        return row;
    }
    // The row element of one row written by ToXml, as text.
    template <class Row> static std::string XmlOf(const Row& row)
    {
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("content");
        row.ToXml(element);
        std::ostringstream text;
        element.print(text, "", pugi::format_raw);
        return text.str();
    }
    template <class Row> static Row FromXmlText(const std::string& xml)
    {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(xml.c_str()));
        Row row;
        row.FromXml(document.first_child());
        return row;
    }
    template <class Row> static CorvaFramework::BinaryExData ExOf(const Row& row)
    {
        CorvaFramework::BinaryExData datas;
        row.ToBinaryEx(datas);
        return datas;
    }

    CorvaTest::EngineHarness m_harness;
    CorvaTest::CDebugCapture m_log;
};

} // namespace TablesTest
