// Hand-written members of role_extraDataPool, included inside the generated class (tables/world.h).
public:
    // The experience row of a level: the stored row itself, else a new row (the caller's) with the
    // midpoint of the nearest stored levels above (up to the level loaded last) and below (down to 1),
    // computed in single precision; null, with "找不到等级经验数据" in the engine log, when either
    // neighbour is missing or the table is empty. Works on Instance().
    static std::shared_ptr<role_extra> Get_role_extra(uint32_t level);
