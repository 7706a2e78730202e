#pragma once

namespace quarn {

// Something the loader holds and releases when a room no longer needs it.
class Resource {
public:
    virtual ~Resource() = default;

    virtual void unload() = 0;
};

}  // namespace quarn
