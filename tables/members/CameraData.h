// Hand-written members of CameraData, included inside the generated record class (tables/world.h).
public:
    // An empty record, as scripts make one.
    static std::shared_ptr<CameraData> New() { return std::make_shared<CameraData>(); }
