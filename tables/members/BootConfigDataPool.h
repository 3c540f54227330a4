// Hand-written members of BootConfigDataPool, included inside the generated class (tables/launcher.h).
// Every operation works on the first record of the row it picks. The current record is the first record
// of row 0 (GetBoot(-1, false)); the setters of version and build time create it when missing, the
// others never create anything. Main thread only, except GetAreaID, which the table conversion worker
// also calls.
public:
    // Row `index` when it exists, else row 0; its first record. With `missAdd` a missing row or record
    // is created (with the record's defaults); without it the answer is null.
    std::shared_ptr<BootData> GetBoot(int32_t index, bool missAdd);
    // Full when there is no boot record.
    ApplicationType GetClientType();
    // The first native-library version that is set, else the stored version with its fourth number
    // raised by one ("2018.07.30.1500" gives "2018.7.30.1501"); "" without a record or version.
    std::string GetClientVersion();
    // The number at `index` of a "."-separated version; 0 when missing or not a number.
    static int32_t SplitVersion(std::string_view ver, int32_t index);
    int64_t GetAreaID();
    // 0 is ignored; without a record nothing is created.
    void SetAreaID(int64_t areaID);
    std::string GetBuildTime();
    void SetBuildTime(const std::string& time);
    void SetClientVersion(const std::string& ver);
    // The record's channel as a decimal number; 0 without a record or number.
    int32_t GetChannelIndex();
    // With `isSrc` the stored version, else the client version.
    int32_t GetVersionAny(bool isSrc, int32_t index);
    int32_t GetVersionYear(bool isSrc) { return GetVersionAny(isSrc, 0); }
    int32_t GetVersionMon(bool isSrc) { return GetVersionAny(isSrc, 1); }
    int32_t GetVersionDay(bool isSrc) { return GetVersionAny(isSrc, 2); }
    int32_t GetVersionSVN(bool isSrc) { return GetVersionAny(isSrc, 3); }
    // The third number of the client version is 228 or more.
    bool IsTempUseNewConfigVersion();
    void SetVerification() {}
