#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "model/RunMode.h"

// How the program was started, read once from its arguments before anything else runs.
//
// The first argument picks the run mode by its first one or two characters, upper-cased:
// "/A", "-A" or a bare "A" change the password, "/P" ("-P", "P") draws the preview, "/C" ("-C",
// "C") or no argument opens the configuration window, and anything else ("/S", "/UNINSTALL", ...)
// runs the screen saver. Suffixes count as their switch ("/c:4711").
//
// The window for the preview and the password change is the second argument, in decimal or as
// "0x..." hex. Two more spellings are accepted: the id after a colon in the first argument
// ("/p:4711") when no second argument is given, and "-window-id 0x..." as a preview.
class CommandLine
{
public:
    // The arguments after the program name.
    static CommandLine parse(const QStringList& arguments);

    RunMode runMode = RunMode::ScreenSaver;
    QString cmdArg1; // upper-cased
    QString cmdArg2; // upper-cased

    // The window the preview draws into (or the password dialog belongs to); none when the
    // argument is missing, not a number, zero or out of range.
    std::optional<unsigned long> windowId() const;

    // Reads "4711" or "0x1A2B" (any case); the whole text must be the number.
    static std::optional<unsigned long> parseWindowId(const QString& text);

private:
    static RunMode modeOf(const QString& arg1);
};
