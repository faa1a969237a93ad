#pragma once
// Process helpers: ending a running program of the current user by its file
// name, and starting a program from an argument list (never through a shell).

#include <QString>
#include <QStringList>

// Ends the first running process of the current user (lowest process id)
// whose executable file name equals exeName, ignoring letter case. A name
// with a folder part never matches. When that process is this one, the
// program exits normally instead of being killed and the call does not
// return. Returns true when a process was found.
bool CloseProcess(const QString& exeName);

// Ends the first running process of the current user whose executable is the
// file at exePath (that program of that folder, not a namesake elsewhere) and
// waits up to waitMs for it to be gone. Returns true when one was ended.
bool CloseProcessAt(const QString& exePath, int waitMs);

// The executable file names of the current user's processes, in process-id
// order, with their ids (for CloseProcess and tests).
struct ProcessEntry {
    qint64 pid;
    QString exeName;
};
QList<ProcessEntry> userProcesses();

// Starts a program detached, with the given arguments, from its own folder.
// Returns false when it could not be started.
bool startProgram(const QString& path, const QStringList& arguments = {});

// Ends this process now, after the event loop's pending deletions are skipped;
// files are written synchronously everywhere, so nothing is lost.
[[noreturn]] void exitProcess(int code);
