/*
 * Merges every call made before the event loop next runs into one malloc_trim(0). Without glibc,
 * trimSoon does nothing.
 */
#include "platform/HeapTrim.h"

#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace heap {

void trimSoon() {
#ifdef __GLIBC__
    static bool pending = false;
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, [] {
        pending = false;
        malloc_trim(0);
    });
#endif
}

} // namespace heap
