#include "support/attended_scope.h"

namespace quorvel {

namespace {
// Scopes nest (a dialog inside a command): the count, not a flag.
int attendedDepth = 0;
} // namespace

AttendedScope::AttendedScope() {
    ++attendedDepth;
}

AttendedScope::~AttendedScope() {
    --attendedDepth;
}

bool PersonAttends() {
    return attendedDepth > 0;
}

} // namespace quorvel
