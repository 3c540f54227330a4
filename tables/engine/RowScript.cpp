#include "tables/engine/RowScript.h"

#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "framework/config/XmlFile.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"

namespace CorvaFramework::RowScript
{

std::string ToXmlText(const IData& row)
{
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("content");
    row.ToXml(element);
    std::ostringstream text;
    element.print(text, "", pugi::format_raw);
    return text.str();
}

void FromXmlText(IData& row, const std::string& xml)
{
    pugi::xml_document doc;
    if (const auto failure = XmlFile::ParseDocument(doc, xml, pugi::parse_default))
        throw std::runtime_error("not a row element: " + *failure);
    row.FromXml(doc.document_element());
}

std::vector<uint8_t> ToBinaryBytes(const IData& row)
{
    BinaryWriter writer;
    row.ToBinary(writer);
    return writer.TakeBytes();
}

void FromBinaryBytes(IData& row, const std::vector<uint8_t>& bytes)
{
    BinaryReader reader(bytes);
    row.FromBinary(reader);
}

void RequireRow(const void* row)
{
    if (row == nullptr)
        throw std::invalid_argument("the row is nil");
}

} // namespace CorvaFramework::RowScript
