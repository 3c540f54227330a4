// Hand-written members of SpriteAnimSettingDataPool, included inside the generated class
// (tables/settings_game.h). As the atlas pool: extension rows that the channel picture loader adds at run
// time come first for Has, Get and TryGetValue; the count, the key list, Data and the file forms see the
// loaded rows only, and a reload leaves the extension rows alone.
public:
    bool Has(const std::string& key) const override;
    Row Get(const std::string& key) const override;
    bool TryGetValue(const std::string& key, Row& row) const override;
    // Adds or replaces the extension row under the key.
    void AddExtData(const std::string& key, Row row);
    // Nothing happens for a key without extension row.
    void RemoveExtData(const std::string& key);
    void ClearExtData();

private:
    Platform::Runtime::OrderedDictionary<std::string, Row> m_ExtData;
