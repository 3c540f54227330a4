#pragma once
// The operator override table: one row of key and value pairs (the update flow reads row 0 of its
// binary form). Written by hand because its column is a list of text pairs, a kind the schemas do not
// have. A pair's text is "Key,Value", read back split at its first comma, so a value holding a comma
// keeps it; an absent key or value is written as the empty text (and as no attribute in XML).

#include <memory>
#include <string>
#include <vector>

#include "framework/config/ListDataPool.h"
#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/IData.h"

class GameOvrConfig : public CorvaFramework::IData
{
public:
    using OemPair = CorvaFramework::StringPair;

    std::vector<std::shared_ptr<OemPair>> Oeminfo;

    std::string ToString() const override;
    void ToXml(pugi::xml_node xml) const override;
    void FromXml(pugi::xml_node xml) override;
    void ToBinary(CorvaFramework::BinaryWriter& bw) const override;
    void FromBinary(CorvaFramework::BinaryReader& br) override;
    void ToBinaryEx(CorvaFramework::BinaryExData& datas) const override;
    void FromBinaryEx(const CorvaFramework::BinaryExData& datas) override;
    int32_t FromString(std::string_view text) override;

    // "Key,Value", absent parts empty.
    static std::string PairText(const OemPair& pair);
    // Split at the first comma; without one both are empty.
    static std::shared_ptr<OemPair> PairFromText(std::string_view text);
};

class GameOvrConfigDataPool : public CorvaFramework::ListDataPool<GameOvrConfig>
{
public:
    static GameOvrConfigDataPool& Instance();

    std::string Path() const override { return "../../Config/GameSetting/GameOvrOem.xml"; }
    std::string HashName() const override { return "1400126962"; }
    std::string ItemName() const override { return "root/class/group"; }
    CorvaFramework::PathType CfgPathType() const override { return CorvaFramework::PathType::GameSetting; }
};
