#pragma once

#include <QWidget>

class QWebEngineView;

// A web page filling its panel. The browser is made inside on first use; when it cannot be made
// the panel stays empty and navigating does nothing. Silent: scripts cannot open dialogs. A file
// the browser would only download (not show) counts as a failed page.
class WebPanel : public QWidget
{
    Q_OBJECT
public:
    explicit WebPanel(QWidget* parent = nullptr);

    // Whether a browser can be made on this machine (its helper program is installed).
    static bool canCreate();
    bool browserAvailable() const { return view_ != nullptr || !failed_; }

    int maxHistoryCount = 30;
    bool noCaching = false;

    void navigate(const QString& address);
    void blank();

Q_SIGNALS:
    void downloadBegin();
    void downloadProgress(int progress, int maximum);
    void downloadEnd();
    void downloadSuccess();
    void documentComplete(bool ok);
    void changePage(const QString& address);

private:
    QWebEngineView* browser();

    QWebEngineView* view_ = nullptr;
    bool failed_ = false;
};
