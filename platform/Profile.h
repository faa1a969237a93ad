#pragma once
// Private-profile (INI) files: read or write one key per call, the whole file
// parsed and rewritten each time. Section and key names match without regard
// to letter case; the first occurrence of a section or key counts. A value is
// everything after the first "=" up to the end of its line, blanks kept.
// Lines end in CR LF. Bytes that are not valid UTF-8 are carried through.
// A write replaces the file atomically (temp file, flush, rename), creating
// the file, the section and the key as needed.

#include <QString>

namespace profile {

// Returns the value's length in bytes, cut to at most maxBytes at a UTF-8
// character boundary; 0 when the key is missing, its value empty or the file
// unreadable (out then holds an empty text).
int readString(const QString& file, const QString& section, const QString& key, QString* out, int maxBytes);

// Returns false when the file could not be written.
bool writeString(const QString& file, const QString& section, const QString& key, const QString& value);

} // namespace profile
