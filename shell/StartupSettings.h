#pragma once
// The start-up's settings pass: reads every setting into the shared values
// and repairs what is out of range, in the value and in the file.

#include <QString>
#include <functional>

class clsIniOp;

// Reads and repairs the settings through `ini`; `caption` is told the status
// text before each captioned check.
void readAndRepairSettings(const clsIniOp& ini, const std::function<void(const QString&)>& caption);

// The shared text value that bears a settings key's name; null for keys kept as numbers or not kept.
QString* textValue(const QString& key);

// Writes the default OptionSet.ini when none exists; update.ini is rewritten
// with the installed version every time.
void writeStartupFiles();

// The installed version marker's text.
QByteArray updateIniText();
