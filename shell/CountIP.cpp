#include "shell/CountIP.h"

#include "platform/Inet.h"
#include "shell/Hosts.h"

#include <QTimer>

CountIP::CountIP() : Form(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("CountIP"));
    setWindowTitle(QStringLiteral("用户统计"));
    resize(186, 60); // 2790 x 900 twips
}

CountIP::~CountIP() = default;

QString CountIP::countUrl() {
    return hosts::httpUrl(hosts::DataHost, QStringLiteral("/Count/V16test.html?ver=20091221"));
}

void CountIP::formLoad() {
    // Asked from the event loop, so the start-up that loads this window goes on at once.
    QTimer::singleShot(0, this, &CountIP::count);
}

void CountIP::count() {
    m_inet = new Inet(this);
    m_inet->RequestTimeout = 20;
    m_inet->OpenURL(countUrl());
    windows::unload(this);
}
