// Hand-written members of itemDataPool, included inside the generated class (tables/items.h).
// The name index maps each loaded row's KeyName to its Id; texts compare exactly. Every row a load reads
// enters it, also one whose Id was refused, so a name gives the Id of the last row that bore it.
public:
    // Empties the rows and the name index together.
    void Clear() override;
    // The Id entered for exactly that key name, or 0.
    int32_t GetIdByKeyName(const std::string& keyname) const;

protected:
    void OnItemLoadDone(const Row& row) override;

private:
    Platform::Runtime::OrderedDictionary<std::string, int32_t> ItemKeyNametoIdDic;
