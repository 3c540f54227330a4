// Hand-written members of BaseResConfigDataPool, included inside the generated class
// (tables/settings_game.h).
public:
    // A new map from ID to the pool's own rows, walked in stored order: of rows with one ID, the later
    // stays. Nothing is cached.
    Platform::Runtime::OrderedDictionary<int32_t, Row> GetBaseResConfigDictionary() const;
