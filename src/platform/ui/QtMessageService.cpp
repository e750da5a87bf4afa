/*
 * Shows MessageService prompts as a modal QMessageBox parented to the active window, mapping the
 * service's icons and buttons onto Qt's standard ones and the pressed button back.
 */
#include "QtMessageService.h"

#include <QApplication>
#include <QMessageBox>

MessageService::Button QtMessageService::show(Icon icon, const QString& text, Buttons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    switch (icon) {
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    QMessageBox::StandardButtons standard;
    if (buttons.testFlag(Ok)) standard |= QMessageBox::Ok;
    if (buttons.testFlag(Yes)) standard |= QMessageBox::Yes;
    if (buttons.testFlag(No)) standard |= QMessageBox::No;
    if (buttons.testFlag(Cancel)) standard |= QMessageBox::Cancel;
    box.setStandardButtons(standard);
    // exec() runs a local event loop until the box is closed.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    case QMessageBox::Cancel:
        return Cancel;
    // Any other result, such as a box closed without a button, counts as Cancel when Cancel was
    // offered, else as defaultButton's choice.
    default:
        return buttons.testFlag(Cancel) ? Cancel : defaultButton(buttons);
    }
}

void QtMessageService::beep()
{
    QApplication::beep();
}
