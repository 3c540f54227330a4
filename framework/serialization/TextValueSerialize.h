#pragma once

// The skeleton of a serializer whose every form holds one text, the value's own: the attribute
// "value" in XML, a length-prefixed string on the stream, the text itself, and its UTF-8 bytes in the
// keyed byte form. A kind gives the text of a value and the value of a text.

#include <optional>
#include <string>
#include <string_view>

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class TextValueSerialize : public IDataSerialize
{
public:
    void ToXml(const Boxed& data, pugi::xml_node xml) const override;
    Boxed FromXml(pugi::xml_node xml) const override;
    void ToBinary(const Boxed& data, BinaryWriter& bw) const override;
    Boxed FromBinary(BinaryReader& br) const override;
    std::string ToString(const Boxed& data) const override;
    Boxed FromString(std::string_view text) const override;
    void ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const override;
    Boxed FromBinaryEx(const std::vector<uint8_t>* datas) const override;

protected:
    virtual std::string TextOf(const Boxed& data) const = 0;
    virtual Boxed FromText(std::string_view text) const = 0;
    // The XML form's attribute, none when it is missing. Default: a missing one is the empty text.
    virtual Boxed FromXmlText(const std::optional<std::string>& text) const;
};

} // namespace CorvaFramework
