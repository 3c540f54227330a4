// Hand-written members of ActionBehavior, included inside the generated class (tables/settings_game.h).
public:
    // The first parameter of the kind, or none; absent elements are passed over and later parameters
    // of the same kind are never answered.
    std::shared_ptr<ActionParam> GetActionParam(eParameter key) const;
