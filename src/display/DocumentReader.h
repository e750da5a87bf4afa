#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QProcess>

#include "display/TextPage.h"
#include "model/Fallible.h"

// Reads text files for the text panel: plain text (UTF-8, else Windows-1252), rich text from RTF
// (".rtf", and ".doc" files that hold RTF) through our RTF reader, the text of binary Word
// files through catdoc when it is installed, and the sample of a font file in its own face. The
// font stays added to the application while its sample shows.
class DocumentReader : public QObject
{
    Q_OBJECT
public:
    using Ready = std::function<void(const Fallible<TextPage>& page)>;

    explicit DocumentReader(QObject* parent = nullptr);
    ~DocumentReader() override;

    // Ready comes once, at once or when a converter has finished; a newer read drops an older one.
    void read(const QString& path, Ready ready);
    void cancel();

    // The sample of a font file; the font is added for it until removeFont().
    Fallible<TextPage> fontSample(const QString& path);
    void removeFont();
    static bool isFontFile(const QString& path);

    static QString decodeText(const QByteArray& bytes);
    static bool holdsRtf(const QByteArray& bytes);
    static bool isRichTextName(const QString& path); // ".rtf" or ".doc"

    QString sampleFile; // "ttfres.sdl" of the program folder
    QString catdocProgram = QStringLiteral("catdoc");

private:
    void convert(const QString& program, const QStringList& arguments, TextPage::Kind kind, Ready ready);

    QPointer<QProcess> running_;
    int fontId_ = -1;
};
