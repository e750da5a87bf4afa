#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QStringList>

class QMimeData;
class QWidget;

// Takes files dropped from the file manager (a list of local file addresses) onto a view's
// viewport, and tells which row lies under the drop point. Both file views use it, so a drop
// means the same whichever view shows the list.
class FileDropTarget : public QObject
{
    Q_OBJECT
public:
    // accepts: whether drops are taken now; keyIdAt: the row key under a point of the target.
    FileDropTarget(QWidget* target, std::function<bool()> accepts, std::function<int(const QPoint&)> keyIdAt);

    // The local files of a drop, in order; other addresses are left out.
    static QStringList droppedFiles(const QMimeData* data);

Q_SIGNALS:
    void filesDropped(const QStringList& fullNames, int keyId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takes(const QMimeData* data) const;

    std::function<bool()> accepts_;
    std::function<int(const QPoint&)> keyIdAt_;
};
