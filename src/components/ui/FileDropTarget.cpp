/*
 * Filters one widget's events to take drags that carry local files and to report the drop. Drag
 * enter, drag move and drop are answered here; each asks takes, which combines accepts_ with
 * droppedFiles. A drop that is taken sends the file list and the row key under the drop point out
 * through filesDropped.
 */
#include "FileDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// Parented to the target, so the filter lives exactly as long as the widget it watches.
FileDropTarget::FileDropTarget(QWidget* target, std::function<bool()> accepts,
                               std::function<int(const QPoint&)> keyIdAt)
    : QObject(target), accepts_(std::move(accepts)), keyIdAt_(std::move(keyIdAt))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

QStringList FileDropTarget::droppedFiles(const QMimeData* data)
{
    QStringList names;
    // Null data or data without addresses gives an empty list, which takes counts as a refusal.
    if (!data || !data->hasUrls()) return names;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) names << url.toLocalFile();
    return names;
}

bool FileDropTarget::takes(const QMimeData* data) const
{
    // An unset accepts_ refuses every drop, and so does a drag with only remote addresses.
    return accepts_ && accepts_() && !droppedFiles(data).isEmpty();
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (takes(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true keeps the target's own drag handling out, whether the drag was accepted
        // or not.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!takes(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The point is in the target's coordinates because the filter sits on the target; with no
        // keyIdAt_ the key is -1.
        const int key = keyIdAt_ ? keyIdAt_(drop->position().toPoint()) : -1;
        Q_EMIT filesDropped(droppedFiles(drop->mimeData()), key);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
