#pragma once
// The Lua helpers of the table-face tests: Try answers "ok" or the error a call raised, Show joins its
// arguments' texts with commas.

namespace
{

constexpr const char* DataScriptHelpers = R"lua(
function Try(f, ...)
  local ok, err = pcall(f, ...)
  return ok and "ok" or tostring(err)
end
function Show(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  return table.concat(parts, ",")
end)lua";

} // namespace
