#pragma once
// Whether a person started what is under way. A command given in the window
// holds an AttendedScope for its lifetime; an unattended prompter ("/S") then
// lets that command's questions through to the person instead of answering
// them itself.

namespace quorvel {

class AttendedScope {
public:
    AttendedScope();
    ~AttendedScope();
    AttendedScope(const AttendedScope&) = delete;
    AttendedScope& operator=(const AttendedScope&) = delete;
};

// True while at least one AttendedScope lives.
bool PersonAttends();

} // namespace quorvel
