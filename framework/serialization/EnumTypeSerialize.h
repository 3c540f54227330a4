#pragma once

// Any enumeration without a serializer of its own, as one text: the full type name with "." between
// every part, ".", and the member name (or the number where no member has the value). A reader cuts
// at the last "."; the XML form takes a member name or a number (anything else is a format error), the
// others take a member name and answer the text "Unknow" for any other member part, numbers included.

#include "framework/serialization/TextValueSerialize.h"

namespace CorvaFramework
{

class EnumTypeSerialize final : public TextValueSerialize
{
protected:
    std::string TextOf(const Boxed& data) const override;
    Boxed FromText(std::string_view text) const override;
    // A missing attribute fails; a type part that names no enumeration reads as no value.
    Boxed FromXmlText(const std::optional<std::string>& text) const override;
};

} // namespace CorvaFramework
