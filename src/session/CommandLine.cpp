/*
 * Turns the argument list into a CommandLine: daemon options first, then, when no daemon option
 * matched, the run-mode switch from the first argument; the window id is read on demand from
 * whichever argument carries it. All matching runs on upper-cased copies, so "/p" and "/P" are the
 * same.
 */
#include "CommandLine.h"

#include <limits>

namespace {

// "/X", "-X" or a bare first character X.
bool isSwitch(const QString& arg, QChar letter)
{
    // Testing the bare first character makes any word starting with the letter count, so "CONFIG"
    // is Configure and "/c:4711" still matches on its second character.
    if (arg.isEmpty()) return false;
    if (arg.at(0) == letter) return true;
    return arg.size() >= 2 && (arg.at(0) == '/' || arg.at(0) == '-') && arg.at(1) == letter;
}

// The daemons' options, with one dash or two.
bool isOption(const QString& arg, const char* name)
{
    // Names are given upper-cased with one dash: "--HELP" loses one dash to become "-HELP",
    // "-HELP" stays, and "---HELP" does not match.
    const QString bare = arg.startsWith("--") ? arg.mid(1) : arg;
    return bare == QLatin1String(name);
}

} // namespace

RunMode CommandLine::modeOf(const QString& arg1)
{
    // Three tests in a row, each overwriting the one before; at most one can match.
    RunMode mode = RunMode::ScreenSaver;
    if (isSwitch(arg1, 'A')) mode = RunMode::ChangePassword;
    if (isSwitch(arg1, 'P')) mode = RunMode::Preview;
    if (isSwitch(arg1, 'C') || arg1.isEmpty()) mode = RunMode::Configure;
    return mode;
}

CommandLine CommandLine::parse(const QStringList& arguments, const QString& daemonWindow)
{
    CommandLine line;
    line.cmdArg1 = arguments.value(0).toUpper();
    line.cmdArg2 = arguments.value(1).toUpper();
    line.help = isOption(line.cmdArg1, "-HELP");
    line.version = isOption(line.cmdArg1, "-VERSION");
    if (isOption(line.cmdArg1, "-WINDOW-ID")) {
        line.moduleWindow = ModuleWindow::Given;
        line.moduleWindowText = line.cmdArg2;
    } else if (isOption(line.cmdArg1, "-ROOT") || (line.cmdArg1.isEmpty() && !daemonWindow.isEmpty())) {
        line.moduleWindow = daemonWindow.isEmpty() ? ModuleWindow::Root : ModuleWindow::Given;
        line.moduleWindowText = daemonWindow;
    }
    // A daemon run ignores the switch letters and always plays the screen saver.
    line.runMode = line.moduleWindow == ModuleWindow::None ? modeOf(line.cmdArg1) : RunMode::ScreenSaver;
    // Taken from the original list, not cmdArg2, so the file path keeps its case.
    if (line.runMode == RunMode::Configure) line.listFile = arguments.value(1);
    return line;
}

std::optional<unsigned long> CommandLine::windowId() const
{
    if (moduleWindow == ModuleWindow::Given) return parseWindowId(moduleWindowText);
    if (moduleWindow == ModuleWindow::Root) return std::nullopt;
    // A second argument wins over the colon form in the first.
    if (!cmdArg2.isEmpty()) return parseWindowId(cmdArg2);
    const qsizetype colon = cmdArg1.indexOf(':');
    // The colon form counts only for preview and password runs: "/P:4711" gives a colon at 2 and
    // the text "4711".
    if (colon > 0 && (runMode == RunMode::Preview || runMode == RunMode::ChangePassword))
        return parseWindowId(cmdArg1.mid(colon + 1));
    return std::nullopt;
}

std::optional<unsigned long> CommandLine::parseWindowId(const QString& text)
{
    QString digits = text.trimmed();
    int base = 10;
    if (digits.startsWith("0x", Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    }
    if (digits.isEmpty()) return std::nullopt;
    for (QChar c : digits)
        if (!(c.isDigit() || (base == 16 && QStringLiteral("ABCDEFabcdef").contains(c)))) return std::nullopt;
    bool ok = false;
    const qulonglong id = digits.toULongLong(&ok, base);
    // X11 window ids are 29-bit resource ids; anything wider cannot name a window.
    if (!ok || id == 0 || id > std::numeric_limits<quint32>::max()) return std::nullopt;
    return static_cast<unsigned long>(id);
}
