#pragma once

#include <vector>

namespace quarn::graphics {

// Triangle indices in host memory, uploaded on unlock.
class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;

    virtual int count() = 0;
    virtual void set() = 0;
    virtual void unlock() = 0;
    virtual std::vector<int>& lock() = 0;
};

}  // namespace quarn::graphics
