// Hand-written members of guardDataPool, included inside the generated class (tables/skills.h).
public:
    // Empties the rows and the key-name map together.
    void Clear() override;
    // The row the key-name map holds for the name (the last row read that bore it), or null.
    Row GetGuardInfoByKeyName(const std::string& keyname) const;

protected:
    void OnItemLoadDone(const Row& row) override;

private:
    Platform::Runtime::OrderedDictionary<std::string, std::pair<uint16_t, uint32_t>> GuardKeyNametoIdDic;
