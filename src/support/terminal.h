#pragma once
// Whether an output stream is a terminal (a person watching), rather than a
// file, a pipe, cron's mail or the journal.

#include <cstdio>

namespace quorvel {

bool IsTerminal(std::FILE* stream);

} // namespace quorvel
