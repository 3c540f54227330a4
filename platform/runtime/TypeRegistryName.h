#pragma once
// The syntax of type names as the C# runtime writes and reads them:
//   Ns.Outer+Inner, Ns.List`1[[Ns.Arg, Assembly, Version=...]], Ns.List`1[Ns.Arg], Ns.T[][]
// optionally followed by ", Assembly". Names come from files and scripts, so the parser is
// bounded: a nesting limit, no multi-dimensional arrays, no pointers or references.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Runtime
{

struct TypeNameParts
{
    std::string name;                     // namespace, nesting and arity: "System.Collections.Generic.List`1"
    std::vector<TypeNameParts> arguments; // generic arguments, each with its own assembly when given
    int arrayDepth = 0;                   // number of "[]" suffixes
    std::string assembly;                 // ", Assembly" qualifier; empty when absent
};

// None when the text is not a type name of this syntax.
std::optional<TypeNameParts> ParseTypeName(std::string_view text);

// The same type named twice, assemblies compared by their simple names where both give one.
bool SameTypeName(const TypeNameParts& a, const TypeNameParts& b);

} // namespace Platform::Runtime
