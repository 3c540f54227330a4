#pragma once
// The error kinds the library raises; they travel up to the owner of the runner.

#include <stdexcept>

namespace BehaviorTree
{

// An operation the node kind does not have (a structure change on a leaf).
class NotImplementedError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// A task asked to start over: tasks only go forward.
class NotSupportedError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// A walk over a child list that changed under it, or a call the node is not ready for.
class InvalidOperationError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

} // namespace BehaviorTree
