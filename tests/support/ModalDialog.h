#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Acts on the modal dialog a call is about to open, once it is up. When the dialog on top is not
// the one expected, the test fails and that dialog is closed, so the call waiting in exec()
// returns instead of hanging the test run.
template <typename Dialog> void whenModalOpens(std::function<void(Dialog&)> act, int delayMs = 0)
{
    QTimer::singleShot(delayMs, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the expected dialog is not the active modal window";
            if (modal) modal->close();
            return;
        }
        act(*dialog);
    });
}
