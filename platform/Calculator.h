#pragma once
// The desktop's calculator: the first of the usual calculator programs found
// on the search path, started detached with no arguments.

#include <QString>
#include <QStringList>

// The calculator programs looked for, in order of preference.
const QStringList& calculatorNames();
// The full path of the calculator that would start; empty when none is installed.
QString findCalculator();
// Starts it; returns false (and does nothing) when none is installed or it cannot start.
bool startCalculator();
