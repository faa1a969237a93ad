#pragma once
// The reference of the benchmarks that compare against the feed: one feed cycle as the feed's own
// benchmark (feed_cycle, built beside this program) times it, run once from here so that both
// figures come from the same run on the same machine load.

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// Microseconds of one feed cycle, or a negative value when feed_cycle could not be run or read.
inline double feedCycleMicros(int cycles) {
    QProcess feed;
    feed.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/feed_cycle"));
    feed.setArguments({QString::number(cycles)});
    feed.setProcessChannelMode(QProcess::SeparateChannels);
    feed.start();
    if (!feed.waitForFinished(600000) || feed.exitStatus() != QProcess::NormalExit || feed.exitCode() != 0)
        return -1;
    static const QRegularExpression line(QStringLiteral(R"(feed cycle \(ours\):\s*([0-9.]+)\s*us)"));
    const QRegularExpressionMatch m = line.match(QString::fromLocal8Bit(feed.readAllStandardOutput()));
    bool ok = false;
    const double us = m.hasMatch() ? m.captured(1).toDouble(&ok) : -1;
    return ok ? us : -1;
}
