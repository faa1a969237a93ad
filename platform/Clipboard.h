#pragma once
// The clipboard as the copy commands use it: cleared first, then given plain
// text. A clipboard that cannot be taken is not reported.

#include <QString>

void copyToClipboard(const QString& text);
