// Hand-written members of item_enhance, included inside the generated row class (tables/items.h).
public:
    // The raise of the first (second) attribute at an enhancement level from 1 to 10; 0 at any other level.
    int32_t GetAttr1(int32_t level) const;
    int32_t GetAttr2(int32_t level) const;
