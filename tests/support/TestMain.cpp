/*
 * Runs every gtest test under a QApplication in widget builds, else a QGuiApplication, on the
 * offscreen platform unless QT_QPA_PLATFORM is already set.
 */
#include <clocale>

#include <QCoreApplication>
#ifdef KIVRO_WIDGETS
#include <QApplication>
#else
#include <QGuiApplication>
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KIVRO_WIDGETS
    QApplication app(argc, argv);
#else
    QGuiApplication app(argc, argv);
#endif
    // Set after the application is built, since building it on Unix takes the numeric locale from
    // the environment.
    setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
