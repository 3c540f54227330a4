#pragma once
// Field encoders of the wire messages: GB2312 texts behind a 16-bit byte count, plain texts and
// text maps behind 32-bit counts, counted and fixed arrays, nested records, and a few helpers for
// arrays of object references.

#include "framework/net/ProtocolObjectPool.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaFramework
{

// Text maps keep their entries in order; keys are unique.
using String2IntMap = std::vector<std::pair<std::string, int32_t>>;
using String2StringMap = std::vector<std::pair<std::string, std::string>>;

class NetworkBinaryUtility
{
public:
    static constexpr size_t MaxGB2312Bytes = 65535;

    // An unsigned 16-bit byte count, then the GB2312 bytes; count 0 is the empty text.
    static std::string ReadGB2312String(WireReader& reader);
    // The same into text, reusing its capacity (the generated decoders fill pooled messages so).
    static void ReadGB2312String(WireReader& reader, std::string& text);
    // Refuses (WireWriteError) a text that encodes to more than 65,535 bytes.
    static void WriteGB2312String(WireWriter& writer, std::string_view text);

    // A signed 32-bit byte count, then the bytes; GB2312 in both directions.
    static std::string ReadString(WireReader& reader);
    static void WriteString(WireWriter& writer, std::string_view text);

    // A signed 32-bit count, then each entry: plain-text key, then the value. A repeated key is an
    // error; a null map is written as count 0.
    static String2IntMap ReadString2IntMap(WireReader& reader);
    static void WriteString2IntMap(WireWriter& writer, const String2IntMap* map);
    static String2StringMap ReadString2StringMap(WireReader& reader);
    static void WriteString2StringMap(WireWriter& writer, const String2StringMap* map);

    // Same array (both null included) or equal elements; a null array counts as empty.
    static bool ArrayEquals(const std::vector<int32_t>* a, const std::vector<int32_t>* b);

    // Arrays of nullable object references (raw or smart pointers); a null array is nullptr.
    template <class T> static bool AssertArray(const std::vector<T>* array, int32_t index)
    {
        return InRange(array, index) && (*array)[static_cast<size_t>(index)] != nullptr;
    }
    template <class T> static bool SafeSet(std::vector<T>* array, int32_t index, T value)
    {
        if (!InRange(array, index))
        {
            return false;
        }
        (*array)[static_cast<size_t>(index)] = std::move(value);
        return true;
    }
    template <class T, class Action>
    static bool SafeSetEx(std::vector<T>* array, int32_t index, Action action)
    {
        if (!AssertArray(array, index))
        {
            return false;
        }
        action((*array)[static_cast<size_t>(index)]);
        return true;
    }
    template <class T, class Match, class Action>
    static bool SafeSetByMatch(std::vector<T>* array, Match match, Action action)
    {
        if (array == nullptr)
        {
            return false;
        }
        auto found = std::find_if(array->begin(), array->end(), match);
        if (found == array->end())
        {
            return false;
        }
        action(*found);
        return true;
    }
    template <class T> static T SafeGet(const std::vector<T>* array, int32_t index, T fallback)
    {
        return InRange(array, index) ? (*array)[static_cast<size_t>(index)] : fallback;
    }
    // Copies through the class's copy operations. Not shallow: a list is copied (a C++ vector is owned,
    // never shared), and a message with a nested record has no copy operations, since its records are
    // pooled under one owning handle (a shared copy would give one record back to its pool twice), so
    // MemberClone and MemberCopy do not compile for it.
    template <class T> static std::unique_ptr<T> MemberClone(const T* object)
    {
        return object == nullptr ? nullptr : std::make_unique<T>(*object);
    }
    template <class T> static void MemberCopy(const T* source, T* destination)
    {
        if (source != nullptr && destination != nullptr)
        {
            *destination = *source;
        }
    }
    // Removes up to count elements from index on; nothing for a null array, a negative or outside
    // index, or a count below 1.
    template <class T> static void ArrayRemoveRange(std::vector<T>* array, int32_t index, int32_t count)
    {
        if (!InRange(array, index) || count < 1)
        {
            return;
        }
        auto first = array->begin() + index;
        array->erase(first, first + std::min<ptrdiff_t>(count, array->end() - first));
    }

    // Used by the generated message classes.

    // Reads count numbers (checked against the remaining bytes first) into values.
    template <class T, class C>
    static void ReadNumbers(WireReader& reader, C count, size_t bytesPerEntry, std::vector<T>& values)
    {
        static_assert(std::is_integral_v<T>);
        const size_t n = reader.CheckCount(count, bytesPerEntry);
        auto bytes = reader.ReadSpan(n * sizeof(T));
        if constexpr (sizeof(T) == 1)
        {
            // Straight from the bytes: no zero fill before the copy.
            const T* first = reinterpret_cast<const T*>(bytes.data());
            values.assign(first, first + n);
        }
        else
        {
            values.resize(n);
            if (n > 0)
            {
                std::memcpy(values.data(), bytes.data(), bytes.size());
            }
        }
    }
    // Writes the first count values; a count of 0 or below writes nothing.
    template <class T, class C>
    static void WriteNumbers(WireWriter& writer, const std::vector<T>& values, C count, const char* field)
    {
        static_assert(std::is_integral_v<T>);
        const size_t n = CheckedWriteCount(values.size(), count, field);
        writer.WriteBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(values.data()), n * sizeof(T)));
    }
    template <class R, class C>
    static void ReadRecords(WireReader& reader, C count, size_t bytesPerEntry,
                            std::vector<ProtocolPtr<R>>& records)
    {
        const size_t n = reader.CheckCount(count, bytesPerEntry);
        records.clear();
        records.reserve(n);
        for (size_t i = 0; i < n; ++i)
        {
            records.push_back(R::FromStream(reader));
        }
    }
    template <class R, class C>
    static void WriteRecords(WireWriter& writer, const std::vector<ProtocolPtr<R>>& records, C count,
                             const char* field)
    {
        const size_t n = CheckedWriteCount(records.size(), count, field);
        for (size_t i = 0; i < n; ++i)
        {
            WriteRecord(writer, records[i], field);
        }
    }
    template <class R>
    static void WriteRecord(WireWriter& writer, const ProtocolPtr<R>& record, const char* field)
    {
        if (!record)
        {
            ThrowMissingRecord(field);
        }
        R::ToStream(writer, *record);
    }

private:
    template <class T> static bool InRange(const std::vector<T>* array, int32_t index)
    {
        return array != nullptr && index >= 0 && static_cast<size_t>(index) < array->size();
    }
    template <class C> static size_t CheckedWriteCount(size_t available, C count, const char* field)
    {
        static_assert(std::is_integral_v<C>);
        if (count <= 0)
        {
            return 0;
        }
        if (static_cast<uint64_t>(count) > available)
        {
            ThrowShortArray(field, static_cast<uint64_t>(count), available);
        }
        return static_cast<size_t>(count);
    }
    [[noreturn]] static void ThrowShortArray(const char* field, uint64_t count, size_t available);
    [[noreturn]] static void ThrowMissingRecord(const char* field);
};

} // namespace CorvaFramework
