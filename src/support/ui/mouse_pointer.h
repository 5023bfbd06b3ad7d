#pragma once
// The busy pointer: an operation holds a BusyGuard over this port for its
// lifetime and the pointer from before comes back when it goes away, whatever
// path the operation leaves by.

#include "support/ports.h"

namespace quorvel {

// The BusyPointer port over the application's override pointer. Pops without a
// matching push are ignored.
class OverrideBusyPointer : public BusyPointer {
public:
    ~OverrideBusyPointer() override;
    void Push() override;
    void Pop() override;
    int Depth() const { return depth_; }

private:
    int depth_ = 0;
};

} // namespace quorvel
