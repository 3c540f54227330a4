#pragma once

// The key lists of gradients and curves: "(" each key's hub text in "(" ")", joined by "," ")" in the
// text form, and counted lists of the hub's binary frames on the stream.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/serialization/DataSerializeUtility.h"

namespace CorvaFramework::KeyListText
{

template <class Key> std::string Wrapped(const std::vector<Key>& keys)
{
    std::string text = "(";
    for (size_t i = 0; i < keys.size(); ++i)
    {
        text += (i == 0 ? "(" : ",(") + DataSerializeUtil::ToString(Platform::Runtime::Boxed::From(keys[i])) +
                ")";
    }
    return text + ")";
}

// Each item of the list text read as a key by the hub.
template <class Key> std::vector<Key> Read(std::string_view list)
{
    std::vector<Key> keys;
    for (const std::string& item : DataSerializeUtil::Split(list))
    {
        keys.push_back(DataSerializeUtil::FromString<Key>(item));
    }
    return keys;
}

template <class Key> void WriteFrames(const std::vector<Key>& keys, BinaryWriter& bw)
{
    bw.WriteInt32(static_cast<int32_t>(keys.size()));
    for (const Key& key : keys)
    {
        DataSerializeUtil::ToBinary(Platform::Runtime::Boxed::From(key), bw);
    }
}

// `count` frames; each takes at least its presence byte, so a count beyond the bytes that remain is
// refused before anything is allocated.
template <class Key> std::vector<Key> ReadFrames(int32_t count, BinaryReader& br)
{
    if (count < 0)
    {
        throw std::invalid_argument("negative key count " + std::to_string(count));
    }
    if (static_cast<size_t>(count) > br.Remaining())
    {
        throw EndOfStreamError("key count " + std::to_string(count) + " exceeds the " +
                               std::to_string(br.Remaining()) + " bytes left");
    }
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        keys.push_back(DataSerializeUtil::FromBinary<Key>(br));
    }
    return keys;
}

} // namespace CorvaFramework::KeyListText
