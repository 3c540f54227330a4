// The "struct" module of the Lua state on arbitrary formats and data: values or a Lua error, never a
// read outside the data. The first byte gives the length of the format, the rest is the data; the
// unpacked values are packed again with the same format.
#include <cstdint>
#include <string_view>

#include "platform/lua/LuaState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Platform::Lua::LuaState state;
    static const bool ready = state.DoString("local struct = require('struct')\n"
                    "function Probe(format, bytes)\n"
                    "  pcall(struct.size, format)\n"
                    "  local values = { pcall(struct.unpack, format, bytes) }\n"
                    "  if values[1] then\n"
                    "    table.remove(values, 1); table.remove(values)\n"
                    "    pcall(struct.pack, format, unpack(values))\n"
                    "  end\n"
                    "end",
                    "=fuzz");
    if (!ready || size == 0)
        return 0;
    size_t formatLength = data[0] < size - 1 ? data[0] : size - 1;
    auto text = reinterpret_cast<const char*>(data + 1);
    state.Call("Probe", std::string_view(text, formatLength),
                std::string_view(text + formatLength, size - 1 - formatLength));
    state.Step(64);
    return 0;
}
