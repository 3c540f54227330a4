/*
 * Holds two optional texts and puts "nil" in place of a missing or empty one when saving and
 * loading. Writing and reading walk the same two fields in the same order; changing it on one side
 * alone would swap the values.
 */
#include "game/archive/ChannelDataArchiver.h"

#include "framework/serialization/BinaryReader.h"
#include "game/archive/ArchiveSection.h"

namespace CorvaGame
{

namespace
{
constexpr const char* Nil = "nil";

std::string OrNil(const std::optional<std::string>& field)
{
    return field && !field->empty() ? *field : std::string(Nil);
}
} // namespace

std::string ChannelDataArchiver::GetAggregatorUserId() const
{
    return OrNil(m_aggregatorUserUid);
}

std::string ChannelDataArchiver::GetAggregatorApproiveid() const
{
    return OrNil(m_aggregatorAppproviderid);
}

std::optional<std::string>* ChannelDataArchiver::Field(const std::string& key)
{
    return key == UserUidKey ? &m_aggregatorUserUid : key == ProviderIdKey ? &m_aggregatorAppproviderid : nullptr;
}

void ChannelDataArchiver::SetData(const std::string& key, const Boxed& value)
{
    if (std::optional<std::string>* field = Field(key))
    {
        const std::string* text = value.AsString();
        *field = text != nullptr ? *text : Nil;
    }
}

Archiver::Boxed ChannelDataArchiver::GetData(const std::string& key)
{
    // Unlike the two getters, this passes an empty text on as it is; only a null field gives a
    // null Boxed.
    const std::optional<std::string>* field = Field(key);
    return field != nullptr && *field ? Boxed(**field) : Boxed();
}

// Also changes the fields in memory: each is filled before it is dereferenced, so "nil" goes out
// as the count 3 and the string.
void ChannelDataArchiver::GetArchiver(CorvaFramework::BinaryWriter& writer)
{
    for (std::optional<std::string>* field : {&m_aggregatorUserUid, &m_aggregatorAppproviderid})
    {
        *field = OrNil(*field);
        ArchiveSection::WriteCounted(writer, **field);
    }
}

void ChannelDataArchiver::SetArchiver(CorvaFramework::BinaryReader& reader)
{
    for (std::optional<std::string>* field : {&m_aggregatorUserUid, &m_aggregatorAppproviderid})
    {
        *field = ArchiveSection::ReadCounted(reader).value_or(Nil);
    }
}

} // namespace CorvaGame
