#pragma once
// Opens a web address in the user's default browser. Only http and https
// addresses are handed on; the result is not reported.

#include <QString>

void openInBrowser(const QString& url);
