// Hand-written members of RoleAnimConfigDataPool, included inside the generated class (tables/scenes.h).
public:
    // The clip key of the first AnimData element of the model's row with that movement, else of the
    // row of model 0, else 0. Works on Instance().
    static int32_t GetActionResKey(int32_t modelId, int32_t movement);
