// Hand-written members of mapDataPool, included inside the generated class (tables/world.h).
// The key-name index maps a key name to the key under which the first row bearing it was offered to Add
// (also when Add refused that row). It is emptied with the rows, so a reload never answers a row of an
// earlier file.
public:
    bool Add(const uint16_t& key, Row val) override;
    void Clear() override;
    // The row of the key name, or null: silently for no name or an indexed id the pool no longer holds,
    // with "keyName: <name>  is error" in the engine's error log for a name the index lacks.
    Row GetMapByKeyName(const std::optional<std::string>& keyName) const;

private:
    Platform::Runtime::OrderedDictionary<std::string, uint16_t> keyNameToIdMap;
