#include "tables/members/GameOvrConfig.h"

#include "framework/serialization/DataSerializeUtility.h"
#include "tables/engine/Columns.h"

namespace Columns = CorvaFramework::Columns;

namespace
{

constexpr const char* kColumn = "Oeminfo";

} // namespace

std::string GameOvrConfig::PairText(const OemPair& pair)
{
    return pair.Key.value_or(std::string()) + "," + pair.Value.value_or(std::string());
}

std::shared_ptr<GameOvrConfig::OemPair> GameOvrConfig::PairFromText(std::string_view text)
{
    auto pair = std::make_shared<OemPair>();
    const size_t comma = text.find(',');
    pair->Key = comma == std::string_view::npos ? std::string() : std::string(text.substr(0, comma));
    pair->Value = comma == std::string_view::npos ? std::string() : std::string(text.substr(comma + 1));
    return pair;
}

std::string GameOvrConfig::ToString() const
{
    std::string line = "(";
    for (size_t i = 0; i < Oeminfo.size(); ++i)
    {
        if (i > 0)
            line += ',';
        Columns::AppendWrapped(line, Oeminfo[i] ? PairText(*Oeminfo[i]) : std::string());
    }
    return line + ")";
}

void GameOvrConfig::ToXml(pugi::xml_node xml) const
{
    for (const auto& pair : Oeminfo)
    {
        pugi::xml_node child = xml.append_child(kColumn);
        if (pair && pair->Key)
            child.append_attribute("Key") = pair->Key->c_str();
        if (pair && pair->Value)
            child.append_attribute("Value") = pair->Value->c_str();
    }
}

void GameOvrConfig::FromXml(pugi::xml_node xml)
{
    std::vector<std::shared_ptr<OemPair>> pairs;
    for (pugi::xml_node child = xml.child(kColumn); child; child = child.next_sibling(kColumn))
    {
        auto& pair = pairs.emplace_back(std::make_shared<OemPair>());
        if (const pugi::xml_attribute key = child.attribute("Key"))
            pair->Key = key.value();
        if (const pugi::xml_attribute value = child.attribute("Value"))
            pair->Value = value.value();
    }
    Oeminfo = std::move(pairs);
}

void GameOvrConfig::ToBinary(CorvaFramework::BinaryWriter& bw) const
{
    bw.WriteInt32(static_cast<int32_t>(Oeminfo.size()));
    for (const auto& pair : Oeminfo)
    {
        bw.WriteByte(pair ? 1 : 0);
        if (pair)
            bw.WriteString(PairText(*pair));
    }
}

void GameOvrConfig::FromBinary(CorvaFramework::BinaryReader& br)
{
    const int32_t stored = br.ReadInt32();
    std::vector<std::shared_ptr<OemPair>> pairs(Columns::CheckedCount(stored, br.Remaining(), 1, kColumn));
    for (auto& pair : pairs)
    {
        if (br.ReadByte() != 0)
            pair = PairFromText(br.ReadString());
    }
    Oeminfo = std::move(pairs);
}

// Each pair as the object bytes of a record of its two texts.
void GameOvrConfig::ToBinaryEx(CorvaFramework::BinaryExData& datas) const
{
    Columns::WriteEx(datas, Columns::LengthKey(kColumn).c_str(), static_cast<int32_t>(Oeminfo.size()));
    for (size_t i = 0; i < Oeminfo.size(); ++i)
    {
        if (!Oeminfo[i])
            continue;
        auto record = std::make_shared<CorvaFramework::CString2>();
        record->Key = Oeminfo[i]->Key;
        record->Value = Oeminfo[i]->Value;
        if (auto bytes = CorvaFramework::BinaryExRecords::ToBytes(Platform::Runtime::Boxed::From(record)))
            datas.Set(Columns::ElementKey(kColumn, i), std::move(*bytes));
    }
}

void GameOvrConfig::FromBinaryEx(const CorvaFramework::BinaryExData& datas)
{
    const std::optional<size_t> count = Columns::ExCount(datas, kColumn);
    if (!count)
        return;
    std::vector<std::shared_ptr<OemPair>> pairs(*count);
    for (size_t i = 0; i < *count; ++i)
    {
        if (const std::vector<uint8_t>* entry = datas.Find(Columns::ElementKey(kColumn, i)))
        {
            const auto record = CorvaFramework::BinaryExRecords::FromBytes<CorvaFramework::CString2>(entry);
            if (record)
                pairs[i] = std::make_shared<OemPair>(record->Key, record->Value);
        }
    }
    Oeminfo = std::move(pairs);
}

int32_t GameOvrConfig::FromString(std::string_view text)
{
    if (text.empty())
        return 0;
    const std::vector<std::string> items = CorvaFramework::DataSerializeUtil::Split(text);
    if (items.empty())
        return 0;
    const std::vector<std::string> pieces = Columns::Pieces(items.front());
    if (pieces.empty())
        return 1;
    std::vector<std::shared_ptr<OemPair>> pairs;
    pairs.reserve(pieces.size());
    for (const std::string& piece : pieces)
        pairs.push_back(PairFromText(piece));
    Oeminfo = std::move(pairs);
    return 1;
}

GameOvrConfigDataPool& GameOvrConfigDataPool::Instance()
{
    static GameOvrConfigDataPool pool;
    return pool;
}
