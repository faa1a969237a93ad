#pragma once
// URL download to a file: one synchronous GET on libcurl, never through a
// proxy, with the platform's time-outs (10 s to connect, 20 s in all). The URL
// is percent-encoded as the transfer control encodes it. Only a 2xx reply's
// body reaches the file, and it replaces the file whole (temporary file and
// rename); a failed transfer or an error reply leaves the file as it was.

#include <QString>

namespace download {

// True when the body of a 2xx reply was written to `path`.
bool toFile(const QString& url, const QString& path);

} // namespace download
