#pragma once
// Names the XML attribute a record field of an XmlConfig is read from, in place of the field's own
// name. Placed on a field through its registration options:
//   .Field("Key", &Entry::Key, {.attributes = {std::make_shared<XmlEleMark>("id")}})

#include <string>

#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

class XmlEleMark : public Platform::Runtime::Attribute
{
public:
    explicit XmlEleMark(std::string name) : Name(std::move(name)) {}

    std::string Name;
};

} // namespace CorvaFramework
