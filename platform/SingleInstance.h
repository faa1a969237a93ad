#pragma once
// One program instance per user: a lock file and a local socket, both named
// after the instance name, in the user's runtime folder ($XDG_RUNTIME_DIR), or
// without one in a private folder of the user's own below the temporary folder.
// The first instance holds the lock; a later one finds it held, sends the
// instance message over the socket (without waiting for an answer) and ends.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the lock. When another live process
    // holds it, sends it the instance message and returns false. A lock that
    // cannot be taken for another reason counts as first (unguarded).
    bool acquire();
    // Frees the lock so that a later start is a first instance again.
    void release();
    bool holdsLock() const;

    // Receive instance messages from later starts.
    bool listen();
    void stopListening();
    bool isListening() const;

    QString lockPath() const;
    QString socketPath() const;

Q_SIGNALS:
    void messageReceived();

private:
    void onConnection();

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
