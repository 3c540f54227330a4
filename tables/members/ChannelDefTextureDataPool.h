#pragma once
// A lazy single instance with no state or operations of its own, kept beside the channel atlas table
// (ChannelDefAtlasDataPool holds the rows); nothing in the client reads it.

#include "framework/base/Singleton.h"

namespace CorvaGame
{

class ChannelDefTextureDataPool : public CorvaFramework::Singleton<ChannelDefTextureDataPool>
{
};

} // namespace CorvaGame
