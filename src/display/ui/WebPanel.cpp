/*
 * Wraps a QWebEngineView made lazily by browser(): the first navigate() creates it, with a profile
 * of its own and a page whose script dialogs do nothing. When the helper program is missing,
 * failure is recorded once and never retried. Load events are passed on as the panel's own
 * signals, ending in documentComplete.
 */
#include "WebPanel.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
// Scripts of the pages shown run, but cannot put up dialogs over a screen saver.
class SilentPage : public QWebEnginePage
{
public:
    SilentPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // Confirm and prompt dialogs answer false, as if the user had cancelled them.
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override
    {
    }
};
} // namespace

WebPanel::WebPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("ShowWeb");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

bool WebPanel::canCreate()
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                             "/QtWebEngineProcess");
}

QWebEngineView* WebPanel::browser()
{
    // After the first call the answer never changes: the same view, or null once creation has
    // failed.
    if (view_ || failed_) return view_;
    if (!canCreate()) {
        failed_ = true;
        return nullptr;
    }
    // The view (with its page) is made first, so it is also freed before the profile it uses.
    view_ = new QWebEngineView(this);
    auto* profile = new QWebEngineProfile(this); // off the record: nothing kept on disk
    // Caching is read only here, so noCaching has to be set before the first navigate.
    profile->setHttpCacheType(noCaching ? QWebEngineProfile::NoCache : QWebEngineProfile::MemoryHttpCache);
    auto* page = new SilentPage(profile, view_);
    page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    page->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, true);
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    layout()->addWidget(view_);
    connect(view_, &QWebEngineView::loadStarted, this, &WebPanel::downloadBegin);
    connect(view_, &QWebEngineView::loadProgress, this, [this](int p) { Q_EMIT downloadProgress(p, 100); });
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        Q_EMIT downloadEnd();
        if (ok) Q_EMIT downloadSuccess();
        // History is cleared wholesale once it exceeds the limit: with the default of 30, the 31st
        // entry clears it.
        if (view_->page()->history()->count() > maxHistoryCount) view_->page()->history()->clear();
        Q_EMIT documentComplete(ok);
    });
    connect(view_, &QWebEngineView::urlChanged, this,
            [this](const QUrl& url) { Q_EMIT changePage(url.toString()); });
    // A file the browser cannot show would be saved instead: nothing is saved, the page failed.
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                // Cancelling saves nothing, and documentComplete(false) makes the viewer treat the
                // page as failed.
                download->cancel();
                Q_EMIT downloadEnd();
                Q_EMIT documentComplete(false);
            });
    return view_;
}

void WebPanel::navigate(const QString& address)
{
    QWebEngineView* view = browser();
    if (!view) return;
    // An existing path becomes a file URL from its absolute path; anything else is left to
    // fromUserInput to read as an address.
    const QUrl url = QFileInfo::exists(address) ? QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath())
                                                : QUrl::fromUserInput(address);
    view->load(url);
}

void WebPanel::blank()
{
    if (view_) view_->load(QUrl(QStringLiteral("about:blank")));
}
