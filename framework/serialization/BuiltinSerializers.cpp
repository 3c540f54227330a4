/*
 * Pairs each built-in value type with a new serializer and hands both to the caller's callback.
 * The list is the whole content: nothing is stored here, and looking a serializer up is left to
 * whoever supplies the callback. A type that can also be absent has a second entry with its own
 * instance of the same serializer class.
 */
#include "framework/serialization/BuiltinSerializers.h"

#include "framework/serialization/AnimationCurveSerialize.h"
#include "framework/serialization/AssetType.h"
#include "framework/serialization/AssetTypeSerialize.h"
#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/BoolSerialize.h"
#include "framework/serialization/Color32Serialize.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/DataSerializeTypes.h"
#include "framework/serialization/EnumTypeSerialize.h"
#include "framework/serialization/FloatFieldsSerialize.h"
#include "framework/serialization/FloatSerialize.h"
#include "framework/serialization/GradientColorKeySerialize.h"
#include "framework/serialization/GradientSerialize.h"
#include "framework/serialization/Hash128Serialize.h"
#include "framework/serialization/KeyframeSerialize.h"
#include "framework/serialization/PairStringSerialize.h"
#include "framework/serialization/SpriteData.h"
#include "framework/serialization/SpriteDataSerialize.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Hash128.h"
#include "platform/engine/math/Keyframe.h"

namespace CorvaFramework
{

// Calls `add` once per entry, in the order written, passing a fresh unique_ptr each time, so
// ownership leaves this function with the call.
void AddBuiltinSerializers(AddSerializer add)
{
    using namespace Platform::Engine;
    using Platform::Runtime::TypeOf;
    // An optional is a type of its own to TypeOf, so the entry for plain bool does not cover it.
    // In this list bool, float, Vector3 and Color have such a second entry.
    add(TypeOf<std::optional<bool>>(), std::make_unique<BoolSerialize>());
    add(TypeOf<std::optional<float>>(), std::make_unique<FloatSerialize>());
    add(TypeOf<bool>(), std::make_unique<BoolSerialize>());
    add(TypeOf<float>(), std::make_unique<FloatSerialize>());
    add(TypeOf<Vector2>(), std::make_unique<Vector2Serialize>());
    add(TypeOf<std::optional<Vector3>>(), std::make_unique<Vector3Serialize>());
    add(TypeOf<Vector3>(), std::make_unique<Vector3Serialize>());
    add(TypeOf<Vector4>(), std::make_unique<Vector4Serialize>());
    add(TypeOf<Rect>(), std::make_unique<RectSerialize>());
    add(TypeOf<Quaternion>(), std::make_unique<QuaternionSerialize>());
    add(TypeOf<std::optional<Color>>(), std::make_unique<ColorSerialize>());
    add(TypeOf<Color>(), std::make_unique<ColorSerialize>());
    add(TypeOf<Color32>(), std::make_unique<Color32Serialize>());
    add(TypeOf<SpriteData>(), std::make_unique<SpriteDataSerialize>());
    add(TypeOf<Keyframe>(), std::make_unique<KeyframeSerialize>());
    add(TypeOf<Curve>(), std::make_unique<AnimationCurveSerialize>());
    add(TypeOf<GradientAlphaKey>(), std::make_unique<GradientAlphaKeySerialize>());
    add(TypeOf<GradientColorKey>(), std::make_unique<GradientColorKeySerialize>());
    add(TypeOf<Gradient>(), std::make_unique<GradientSerialize>());
    add(TypeOf<Hash128>(), std::make_unique<Hash128Serialize>());
    // The type is given twice: as the key and as the TypeInfo the serializer keeps by reference
    // and compares boxes against. Both must name the same enum, or its writers would refuse the
    // values they are handed.
    add(TypeOf<AssetType>(), std::make_unique<AssetTypeSerialize>(TypeOf<AssetType>()));
    // Keyed by the shared pointer, not by StringPair itself.
    add(TypeOf<std::shared_ptr<StringPair>>(), std::make_unique<PairStringSerialize>());
    // The one key that does not come from TypeOf; AssetType has its own entry above.
    add(DataSerializeTypes::AnyEnum(), std::make_unique<EnumTypeSerialize>());
}

} // namespace CorvaFramework
