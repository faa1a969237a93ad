#pragma once
// The information and index windows: an embedded browser under a header strip
// with a row of link labels, each of which loads its page into the window's
// own browser. One class; the two windows differ only in their table (caption,
// title, sizes, first page, links).

#include "runtime/Windows.h"

#include <QPixmap>
#include <QUrl>

class BrowserView;
class LinkLabel;
class QTimer;

class InfoBrowser : public Form {
    Q_OBJECT
public:
    struct Link {
        const char* name;
        const char* caption;
        int left;  // twips
        int width; // twips
        const QString& hostKey;
        const char* path;
    };
    struct Table {
        const char* objectName;
        const char* caption;
        const char* title;               // in the header strip
        int width, height;               // the window, twips
        int browserWidth, browserHeight; // at load, twips
        const QString& firstHostKey;
        const char* firstPath;
        QList<Link> links; // left to right
    };

    void formLoad() override;
    void formUnload(bool& cancel) override;

    // The page a link label (by its name) loads, or the first page for an empty name.
    QUrl page(const QString& labelName = {}) const;
    QList<LinkLabel*> linkLabels() const { return m_labels; }
    LinkLabel* linkLabel(const QString& name) const;

    BrowserView* WebBrowser1;
    QTimer* Timer1;

protected:
    explicit InfoBrowser(const Table& table);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitBrowser();

    const Table& m_table;
    QList<LinkLabel*> m_labels;
    QPixmap m_header;
};
