#pragma once
// What every generated table header needs: the row engine, the pool kinds and the value types of the
// composite columns.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/config/DictionaryDataPool.h"
#include "framework/config/DictionaryDataPoolEx.h"
#include "framework/config/ListDataPool.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/SpriteData.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
#include "tables/engine/Columns.h"
