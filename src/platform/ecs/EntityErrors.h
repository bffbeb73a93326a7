#pragma once

#include <stdexcept>

namespace ecs {

/// A component was asked of a handle whose entity does not exist: the null handle, an entity that
/// was destroyed (its id possibly recycled since), or one of a world that is gone. Thrown in every
/// build, before anything is read or written, so a stale handle never reaches another entity's data.
class DeadEntityError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A filter was asked for an included component its member no longer has: it was removed earlier in
/// the same loop, whose membership changes wait for the end of the loop.
class MissingComponentError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace ecs
