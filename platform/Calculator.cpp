/*
 * Picks the first calculator program on the search path, in a fixed order of preference, and
 * starts it.
 */
#include "platform/Calculator.h"

#include "platform/Process.h"

#include <QStandardPaths>

const QStringList& calculatorNames() {
    // The list is built once, on first use, and shared by later calls.
    static const QStringList names{
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("mate-calc"),
        QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("qalculate-qt"),
        QStringLiteral("speedcrunch"),      QStringLiteral("xcalc"),
    };
    return names;
}

QString findCalculator() {
    // The list's order decides: if both gnome-calculator and kcalc are installed,
    // gnome-calculator's path is returned.
    for (const QString& name : calculatorNames()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return path;
    }
    return {};
}

bool startCalculator() {
    const QString path = findCalculator();
    // startProgram is not called when no calculator was found.
    return !path.isEmpty() && startProgram(path);
}
