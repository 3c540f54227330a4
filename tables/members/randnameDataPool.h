// Hand-written members of randnameDataPool, included inside the generated class (tables/world.h): the
// name generator. The pieces are sorted into their categories on the first draw after a load; Clear
// empties them with the rows, so a reload draws from the new table only. The category enumeration's
// type descriptor (CategoryType) is its range check here: a row's Type counts when it is 0 to 4.
public:
    enum class eRandNameCategory : int32_t
    {
        Surn = 0,
        Male = 1,
        Female = 2,
        Spare1 = 3,
        Spare2 = 4,
    };
    // The gender argument of the generator.
    enum class gender_type : int32_t
    {
        gender_null = 0,
        gender_male = 1,
        gender_female = 2,
        gender_max = 3,
    };
    // Where the draws come from: reseeded once per call of GetRandNames, then asked for uniform integers
    // in [0, n). Tests put in a source of their own; the default is the engine's shared generator, seeded
    // with the engine's timer tick in milliseconds.
    class RandomSource
    {
    public:
        virtual ~RandomSource() = default;
        virtual void Reseed() = 0;
        // n is at least 1.
        virtual int32_t Next(int32_t n) = 0;
    };

    void Clear() override;
    // Every loaded row, in load order; sorts the pieces into their categories when first filled.
    const std::vector<Row>& GetNames();
    // `count` names (surname then given name) into a new list in `names`; true when it holds any. A
    // category that is empty gives an empty piece and takes no draw.
    bool GetRandNames(gender_type sex, int32_t count, std::vector<std::string>& names);
    // Null puts the default source back.
    void SetRandomSource(std::shared_ptr<RandomSource> source);

private:
    // The next piece of the category, or the empty piece when it has none.
    const std::string& Draw(eRandNameCategory category);

    std::vector<Row> m_Randnames;
    std::array<std::vector<std::string>, 5> m_NameCategorys;
    std::shared_ptr<RandomSource> m_Random;
