/*
 * Reads a file for the text panel and hands the result to a Ready callback. read() sends a .rtf or
 * .doc file that starts with an RTF header through RtfReader as rich text. It runs an external
 * converter for a .doc with the binary signature checked, and decodes anything else as plain text.
 * Only one converter runs at a time: running_ tracks it, and cancel() or a newer read() drops it.
 * fontSample() keeps its font in the application font database until removeFont(), which the
 * destructor also calls.
 */
#include "DocumentReader.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>

#include "display/RtfReader.h"
#include "platform/TextFile.h"

namespace {
// A converter still running after this many milliseconds is killed; its finished signal then
// carries a crash exit and the read fails.
constexpr int kConverterTimeoutMs = 20000;

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}
} // namespace

DocumentReader::DocumentReader(QObject* parent) : QObject(parent) {}

DocumentReader::~DocumentReader()
{
    // Killing the converter first means no Ready callback comes after the reader is gone.
    cancel();
    removeFont();
}

bool DocumentReader::isRichTextName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "rtf" || suffix == "doc";
}

bool DocumentReader::isFontFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "ttf" || suffix == "otf";
}

bool DocumentReader::holdsRtf(const QByteArray& bytes)
{
    return bytes.startsWith("{\\rtf");
}

QString DocumentReader::decodeText(const QByteArray& bytes)
{
    // A byte-order mark names the encoding; without one, UTF-8 when the bytes are valid UTF-8.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? TextFile::decodeWindows1252(bytes) : text;
}

void DocumentReader::read(const QString& path, Ready ready)
{
    // Cancelling first disconnects any older converter, so only the newest read ever reports.
    cancel();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ready(Fallible<TextPage>::failure("Error: File " + path + " not opened"));
        return;
    }
    // peek does not move the read position, so the later readAll still gets the whole file.
    const QByteArray head = file.peek(8);
    // Name and content must both agree: a .rtf file without the RTF header is read as plain text.
    if (isRichTextName(path) && holdsRtf(head)) {
        QTextDocument document;
        RtfReader::read(file.readAll(), document);
        ready(Fallible<TextPage>::success({TextPage::Kind::Rich, document.toHtml(), QString()}));
        return;
    }
    if (QFileInfo(path).suffix().compare("doc", Qt::CaseInsensitive) == 0 &&
        head.startsWith("\xD0\xCF\x11\xE0")) {
        // A binary Word document: its text when a converter is installed.
        convert(catdocProgram, {"-w", "-d", "utf-8", path}, TextPage::Kind::Plain, std::move(ready));
        return;
    }
    ready(Fallible<TextPage>::success({TextPage::Kind::Plain, decodeText(file.readAll()), QString()}));
}

void DocumentReader::convert(const QString& program, const QStringList& arguments, TextPage::Kind kind,
                             Ready ready)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        ready(Fallible<TextPage>::failure(program + " is not installed"));
        return;
    }
    // Parented to the reader, so a process not yet deleted goes with it.
    auto* process = new QProcess(this);
    running_ = process;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Both signal handlers may call this; clearing running_ on the first call makes any second
    // call return at once, so ready runs once.
    auto finish = [this, process, kind, ready](bool ok) {
        if (running_ != process) return; // dropped for a newer read
        running_ = nullptr;
        const QByteArray out = process->readAllStandardOutput();
        const QString program = process->program();
        process->deleteLater();
        if (!ok || out.isEmpty()) {
            ready(Fallible<TextPage>::failure(program + " could not read the file"));
            return;
        }
        ready(Fallible<TextPage>::success({kind, QString::fromUtf8(out), QString()}));
    };
    connect(process, &QProcess::finished, this, [finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit && code == 0);
    });
    connect(process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        // Only a failure to start reports here; crashes and the timeout kill are reported through
        // finished.
        if (error == QProcess::FailedToStart) finish(false);
    });
    // The timer uses the process as its context, so it never fires on a process already deleted.
    QTimer::singleShot(kConverterTimeoutMs, process, [process] { process->kill(); });
    process->start();
}

void DocumentReader::cancel()
{
    // running_ is a QPointer, so a process already deleted reads as null. Disconnecting before the
    // kill keeps the cancelled read's callback from running; the wait is bounded to one second.
    if (QProcess* process = running_) {
        running_ = nullptr;
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
        process->deleteLater();
    }
}

Fallible<TextPage> DocumentReader::fontSample(const QString& path)
{
    removeFont();
    // addApplicationFont gives -1 on failure, which leaves families empty and takes the failure
    // branch.
    fontId_ = QFontDatabase::addApplicationFont(path);
    const QStringList families =
        fontId_ >= 0 ? QFontDatabase::applicationFontFamilies(fontId_) : QStringList();
    if (families.isEmpty() || families.first().isEmpty()) {
        // The font is removed again so a failed sample keeps no font added.
        removeFont();
        return Fallible<TextPage>::failure("The font file " + path + " has no face name");
    }
    const QString face = families.first();
    QString body;
    QFile sample(sampleFile);
    // A readable sample file is decoded like any text file; otherwise the built-in alphabet and
    // digits are shown. Either way, the escaped face name comes first.
    if (!sampleFile.isEmpty() && sample.open(QIODevice::ReadOnly))
        body = decodeText(sample.readAll());
    else
        body = "<p style=\"-qt-paragraph-type:empty\"></p><p>abcdefghijklmnopqrstuvwxyz</p>"
               "<p>ABCDEFGHIJKLMNOPQRSTUVWXYZ</p><p>1234567890</p>";
    return Fallible<TextPage>::success(
        {TextPage::Kind::FontSample, "<p>" + escaped(face) + "</p>" + body, face});
}

void DocumentReader::removeFont()
{
    if (fontId_ >= 0) QFontDatabase::removeApplicationFont(fontId_);
    // Resetting to -1 makes repeated calls harmless, as from the destructor after a failed sample.
    fontId_ = -1;
}
