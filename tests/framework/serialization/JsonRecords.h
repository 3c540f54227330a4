/*
 * Defines a few record types and describes them to the runtime type registry, so that JSON can be
 * written from them and read back by type name. Register has to run before those names can be
 * looked up, and once it has succeeded further calls do nothing. The registered names, not the C++
 * ones, appear in JSON as a record's type.
 */
#pragma once
// Records that travel through JSON in the tests and the fuzz target, registered once.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/serialization/TypeUtility.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace JsonRecords
{

// No member has the value 0, so a zeroed Mood has no name; Profile starts at Calm.
enum class Mood : int32_t
{
    Calm = 1,
    Glad = 2,
};

struct Profile
{
    std::string name;
    int32_t level = 0;
    float ratio = 0;
    double score = 0;
    int64_t id = 0;
    Mood mood = Mood::Calm;
    Platform::Engine::Vector3 position;
    std::string secret; // private
    std::string cache;  // not serialised
    std::string title;  // behind the property "Title"
};

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
};

struct Team
{
    std::string name;
    std::shared_ptr<Profile> leader;
    Point spot;
};

inline void Register()
{
    // A static inside an inline function is one object for the whole program, so all source files
    // that include this header share the flag.
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            using namespace Platform::Runtime;
            // Types come before the records that hold them: Vector3 and Mood before Profile,
            // Profile and Point before Team.
            CorvaFramework::TypeUtility::EngineTypes();
            DefineEnum<Mood>("CorvaTest.JsonMood")
                .Member("Calm", Mood::Calm)
                .Member("Glad", Mood::Glad)
                .Register();
            FieldInfo::Options isPrivate;
            isPrivate.isPrivate = true;
            FieldInfo::Options notSerialized;
            notSerialized.nonSerialized = true;
            // Length has a getter but no setter, so it is written to JSON and cannot be set from
            // it.
            DefineClass<Profile>("CorvaTest.JsonProfile")
                .Field("name", &Profile::name)
                .Field("level", &Profile::level)
                .Field("ratio", &Profile::ratio)
                .Field("score", &Profile::score)
                .Field("id", &Profile::id)
                .Field("mood", &Profile::mood)
                .Field("position", &Profile::position)
                .Field("secret", &Profile::secret, isPrivate)
                .Field("cache", &Profile::cache, notSerialized)
                .Property<std::string>(
                    "Title", [](const Profile& p) { return p.title; },
                    [](Profile& p, std::string title) { p.title = std::move(title); })
                .Property<int32_t>("Length",
                                   [](const Profile& p) { return static_cast<int32_t>(p.name.size()); })
                .Register();
            DefineStruct<Point>("CorvaTest.JsonPoint").Field("x", &Point::x).Field("y", &Point::y).Register();
            DefineClass<Team>("CorvaTest.JsonTeam")
                .Field("name", &Team::name)
                .Field("leader", &Team::leader)
                .Field("spot", &Team::spot)
                .Register();
        });
}

} // namespace JsonRecords
