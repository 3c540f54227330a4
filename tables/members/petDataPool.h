// Hand-written members of petDataPool, included inside the generated class (tables/skills.h).
public:
    // Empties the rows and the key-name map together.
    void Clear() override;
    // The row the key-name map holds for the name (the last row read that bore it), or null.
    Row GetPetInfoByKeyName(const std::string& keyname) const;
    // The Id of the first stored row bearing the name, in store order; 0 without a name or a match. It
    // walks the rows and does not consult the map, so the two may answer different rows.
    uint16_t GetPetIdByKeyName(const std::optional<std::string>& keyName) const;

protected:
    void OnItemLoadDone(const Row& row) override;

private:
    // A key name to the Pair of the Id (Key) and Level (Value) of the last row read that bore it.
    using KeyPair = CorvaFramework::Pair<uint16_t, uint32_t>;
    Platform::Runtime::OrderedDictionary<std::string, KeyPair> PetKeyNametoIdDic;
