// Hand-written members of GUIAtlasDataPool, included inside the generated class (tables/presentation.h).
// Beside the loaded rows the pool keeps extension rows, which the GUI adds at run time (channel default
// atlases): Has, Get and TryGetValue see them first, in place of a loaded row of the same key; Count,
// the key list, Data and the file forms see the loaded rows only, and a reload leaves the extension
// rows alone.
public:
    bool Has(const int32_t& key) const override;
    Row Get(const int32_t& key) const override;
    bool TryGetValue(const int32_t& key, Row& row) const override;
    // Adds or replaces the extension row under the key.
    void AddExtData(int32_t key, Row row);
    // Nothing happens for a key without extension row.
    void RemoveExtData(int32_t key);
    void ClearExtData();

private:
    Platform::Runtime::OrderedDictionary<int32_t, Row> extData;
