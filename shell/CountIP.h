#pragma once
// The usage count: a hidden window that asks the data server's count page
// once, with one plain GET, and then unloads itself.

#include "runtime/Windows.h"

class Inet;

class CountIP : public Form {
    Q_OBJECT
public:
    CountIP();
    ~CountIP() override;
    void formLoad() override;

    static QString countUrl();

private:
    void count();
    Inet* m_inet = nullptr;
};
