// Hand-written members of npcDataPool, included inside the generated class (tables/world.h).
public:
    // The first row, in the pool's order, whose KeyName equals the name exactly; null for an empty pool,
    // no name, the empty name or no match. It keeps no index: each call walks the rows.
    Row GetNpcByKeyName(const std::optional<std::string>& keyName) const;
