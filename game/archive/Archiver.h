#pragma once
// One kind of remembered data in the device archive: it writes and reads its own section, and answers
// the text-keyed operations the script API reaches it by. Main thread.

#include <string>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "platform/runtime/Boxed.h"

namespace CorvaGame
{

class Archiver
{
public:
    using Boxed = Platform::Runtime::Boxed;

    virtual ~Archiver() = default;

    // Appends the section.
    virtual void GetArchiver(CorvaFramework::BinaryWriter& writer) = 0;
    // Reads the section; a damaged one throws and the archive load stops.
    virtual void SetArchiver(CorvaFramework::BinaryReader& reader) = 0;
    virtual void SetData(const std::string& key, const Boxed& value) = 0;
    // Null for a key the archiver does not answer.
    virtual Boxed GetData(const std::string& key) = 0;
    virtual void UnRemindPwd(const std::string& key) = 0;
};

} // namespace CorvaGame
