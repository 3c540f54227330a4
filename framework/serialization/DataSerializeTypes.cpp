#include "framework/serialization/DataSerializeTypes.h"

#include <mutex>
#include <typeindex>

#include "framework/serialization/AssetType.h"
#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/IData.h"
#include "framework/serialization/SpriteData.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Hash128.h"
#include "platform/engine/math/Keyframe.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaFramework
{

namespace
{

using namespace Platform::Engine;
using namespace Platform::Runtime;

bool Registered(std::type_index type)
{
    return TypeRegistry::Instance().Find(type) != nullptr;
}

// A value type of the engine with its own text, unless registered already.
template <class T> void EngineStruct(const char* name)
{
    if (!Registered(typeid(T)))
    {
        auto builder = DefineStruct<T>(name);
        if constexpr (requires(const T& value) { value.ToString(); })
        {
            builder.Text([](const T& value) { return value.ToString(); });
        }
        builder.Register();
    }
}

template <class T> void EngineClass(const char* name)
{
    if (!Registered(typeid(T)))
    {
        DefineClass<T>(name).Register();
    }
}

void RegisterAll()
{
    BinaryExRecords::Register();
    EngineStruct<Vector2>("Platform.Engine.Vector2");
    EngineStruct<Vector3>("Platform.Engine.Vector3");
    EngineStruct<Vector4>("Platform.Engine.Vector4");
    EngineStruct<Quaternion>("Platform.Engine.Quaternion");
    EngineStruct<Rect>("Platform.Engine.Rect");
    EngineStruct<Color>("Platform.Engine.Color");
    EngineStruct<Color32>("Platform.Engine.Color32");
    EngineStruct<Keyframe>("Platform.Engine.Keyframe");
    EngineStruct<GradientAlphaKey>("Platform.Engine.GradientAlphaKey");
    EngineStruct<GradientColorKey>("Platform.Engine.GradientColorKey");
    EngineStruct<Hash128>("Platform.Engine.Hash128");
    EngineClass<Gradient>("Platform.Engine.Gradient");
    EngineClass<Curve>("CorvaFramework.Curve");
    if (!Registered(typeid(SpriteData)))
    {
        DefineStruct<SpriteData>("CorvaFramework.SpriteData").Register();
    }
    if (!Registered(typeid(AssetType)))
    {
        DefineEnum<AssetType>("CorvaFramework.AssetType")
            .Member("Unknown", AssetType::Unknown)
            .Member("Script", AssetType::Script)
            .Member("Data", AssetType::Data)
            .Member("Prefab", AssetType::Prefab)
            .Member("Material", AssetType::Material)
            .Member("Shader", AssetType::Shader)
            .Member("Picture", AssetType::Picture)
            .Member("Audio", AssetType::Audio)
            .Member("Video", AssetType::Video)
            .Member("Scene", AssetType::Scene)
            .Member("Model", AssetType::Model)
            .Member("AnimationController", AssetType::AnimationController)
            .Member("AnimationClip", AssetType::AnimationClip)
            .Member("Font", AssetType::Font)
            .Member("Count", AssetType::Count)
            .Register();
    }
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.NullableOf(TypeOf<Vector3>());
    registry.NullableOf(TypeOf<Color>());
    for (const TypeInfo* element : {&TypeOf<Keyframe>(), &TypeOf<GradientAlphaKey>(),
                                    &TypeOf<GradientColorKey>(), &TypeOf<SpriteData>()})
    {
        registry.ArrayOf(*element);
        registry.ListOf(*element);
    }
    if (registry.Find("System.Enum") == nullptr)
    {
        TypeInfoData anyEnum;
        anyEnum.kind = TypeKind::ClassRecord;
        anyEnum.fullName = "System.Enum";
        anyEnum.assembly = kCoreLibrary;
        registry.Add(std::move(anyEnum));
    }
}

} // namespace

void DataSerializeTypes::Register()
{
    static std::once_flag once;
    std::call_once(once, RegisterAll);
    DataRowInterface();
}

const TypeInfo& DataSerializeTypes::AnyEnum()
{
    Register();
    static const TypeInfo& type = *TypeRegistry::Instance().Find("System.Enum");
    return type;
}

} // namespace CorvaFramework
