#pragma once
// What deleted objects held goes back to the allocator, which keeps most of it: trimSoon hands
// its whole free pages back to the system once control returns to the event loop (calls before
// then make one).

namespace heap {

void trimSoon();

} // namespace heap
