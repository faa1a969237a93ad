#pragma once
// The updater's FTP client over plain sockets. One object holds at most one
// control connection and at most one running transfer. Every call blocks,
// letting pending window events run while it waits; every wait ends after
// the time-out. Failures are never raised: a call answers false (or a marker
// value) and records a readable text that GetLastErrorMessage returns; the
// password never appears in it.
//
// Downloads land under a temporary name beside the local file and take the
// final name only after exactly the announced number of bytes and the
// server's transfer-complete reply.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/socket.h>

class cFTP : public QObject {
    Q_OBJECT
public:
    explicit cFTP(QObject* parent = nullptr);
    ~cFTP() override;

    QString GetLastErrorMessage() const { return m_lastError; }
    void CloseConnection();
    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);
    // sServer is a host name or address; sPort a number (21 when empty).
    bool OpenConnection(const QString& sServer, const QString& sPort, const QString& sUser,
                        const QString& sPassword);
    bool FTPUploadFile(const QString& sLocal, const QString& sRemote);
    bool FTPDownloadFile(const QString& sLocal, const QString& sRemote);
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    QString GetFTPDirectory();
    bool SetFTPDirectory(const QString& sDir);
    // The file's size; -1 when there is no such file, -2 on another failure.
    qint32 GetFTPFileSize(const QString& sFile);
    void SetTransferASCII() { m_binary = false; }
    void SetTransferBinary() { m_binary = true; }
    void SetModeActive() { m_passive = false; }
    void SetModePassive() { m_passive = true; }

    // The longest any single wait lasts (connect, reply, accept, data).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    bool isConnected() const { return m_ctrl >= 0; }

Q_SIGNALS:
    void FileTransferProgress(qint32 lCurrentBytes, qint32 lTotalBytes);

private:
    enum class Wait { Read, Write };
    bool waitFd(int fd, Wait what);
    bool sendCommand(const QByteArray& verb, const QString& argument);
    int readReply();
    int command(const QByteArray& verb, const QString& argument = {});
    bool setType(bool binary, const char* operation);
    int openData(const QByteArray& verb, const QString& argument, const char* operation);
    bool finishTransfer();
    void abandonTransfer();
    bool receive(const QString& local, const QString& remote, bool events, const char* openOp,
                 const char* pieceOp, const char* restOp);
    bool send(const QString& local, const QString& remote, bool events, const char* openOp,
              const char* pieceOp, const char* restOp);
    bool simpleCommand(const QByteArray& verb, const QString& argument, int okClass, const char* operation);
    void recordError(int code, const char* operation);
    void recordReplyError(const char* operation);
    void closeFd(int& fd);
    void pump();

    int m_ctrl = -1;
    QByteArray m_rx;
    QString m_lastReply;
    QString m_lastError;
    QString m_password;
    sockaddr_storage m_peer{};
    socklen_t m_peerLen = 0;
    sockaddr_storage m_local{};
    socklen_t m_localLen = 0;
    int m_serverType = 0; // 0 unknown, 1 ASCII, 2 binary
    bool m_binary = false;
    bool m_passive = false;
    int m_timeoutMs = 20000;
};
