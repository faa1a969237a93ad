// Appends week-chart points to one file without end, until it is killed.
// Usage: weektick_writer FOLDER CODE
#include "feed/WeekTick.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString code = QString::fromLocal8Bit(argv[2]);
    std::puts("ready");
    std::fflush(stdout);
    for (int i = 0;; ++i)
        weektick::appendWeekTick(folder, code, QDateTime::currentDateTime(),
                                 QString::number(227 + i % 100 / 100.0));
}
