/*
 * Checks DocumentReader through its callback-based read, its static text decoder and its font
 * sample: the decoded text, the kind of page returned and, for rich text, the character formats
 * that come through into a QTextDocument. readNow turns the callback into a blocking call by
 * pumping the Qt event loop on the calling thread, and every file-reading test depends on it. The
 * rich-text checks load the page's text as HTML and look up formats with formatOf. The font test
 * also checks that a face appears in QFontDatabase only between fontSample and removeFont.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/DocumentReader.h"

namespace {

// Blocks until the callback stores a page or ten seconds pass, pumping events in slices of up to
// 20 ms so a result delivered through the event loop can arrive. With no answer by then it returns
// a failure carrying "no answer", so a read that never answers fails the test instead of hanging
// it.
Fallible<TextPage> readNow(DocumentReader& reader, const QString& path)
{
    // Stays empty until the callback assigns it; the loop below polls exactly this.
    std::optional<Fallible<TextPage>> result;
    reader.read(path, [&](const Fallible<TextPage>& page) { result = page; });
    QElapsedTimer t;
    t.start();
    while (!result && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result.value_or(Fallible<TextPage>::failure("no answer"));
}

// The format of the first run of the document that holds the text.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text)
{
    // Walks every block and every fragment in document order, and a fragment is a run of one
    // format, so the first run whose text contains the string decides. Because the match is by
    // substring, each probe word has to appear first in the run whose format is meant. An empty
    // format comes back when nothing matches.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    return {};
}

TEST(DocumentReaderTest, DecodesUtf8ElseWindows1252)
{
    // The last case gives its length, 6, explicitly: its bytes hold zeros, and a QByteArray built
    // from a C string would stop at the first one.
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", QString::fromUtf8("café €")},
        {"caf\xE9 \x80 \x96", QString::fromUtf8("café € –")},
        {"\xEF\xBB\xBFwith mark", "with mark"},
        {QByteArray("\xFF\xFEh\0i\0", 6), "hi"},
    };
    // The cases cover valid UTF-8, bytes that are not valid UTF-8 and so fall back to
    // Windows-1252, and two inputs starting with a byte-order mark that must not appear in the
    // result. The hex dump in the failure message shows which input failed.
    for (const auto& c : cases)
        EXPECT_EQ(DocumentReader::decodeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(DocumentReaderTest, ReadsTheRichTextOfWordProcessors)
{
    // Each of three rich-text files from different word processors must come back as a Rich page
    // with the same text and the same formats.
    for (const char* name : {"written-by-libreoffice.rtf", "wordpad-style.rtf", "textedit-style.rtf"}) {
        DocumentReader reader;
        const Fallible<TextPage> page = readNow(reader, testDataPath(name));
        // An ASSERT inside the loop ends the whole test, so the files after a failing one are not
        // checked.
        ASSERT_TRUE(page.ok()) << name << " " << page.error.toStdString();
        EXPECT_EQ(page.value.kind, TextPage::Kind::Rich) << name;
        QTextDocument document;
        document.setHtml(page.value.text);
        const QString plain = document.toPlainText();
        EXPECT_TRUE(plain.contains("Holiday notes")) << name;
        EXPECT_TRUE(plain.contains("Plain, bold, italic, underlined and red text."))
            << name << plain.toStdString();
        EXPECT_TRUE(plain.contains(QString::fromUtf8("Größer: café, naïve, €uro, Ελληνικά, 日本語")))
            << name << " " << plain.toStdString();
        EXPECT_EQ(formatOf(document, "bold").fontWeight(), QFont::Bold) << name;
        EXPECT_NE(formatOf(document, "Plain").fontWeight(), QFont::Bold) << name;
        EXPECT_TRUE(formatOf(document, "italic").fontItalic()) << name;
        EXPECT_TRUE(formatOf(document, "underlined").fontUnderline()) << name;
        // The colour and the point size are compared exactly: the red run must come through as RGB
        // 192, 0, 0 and the large run as 20 points.
        EXPECT_EQ(formatOf(document, "red").foreground().color(), QColor(192, 0, 0)) << name;
        EXPECT_EQ(formatOf(document, QString::fromUtf8("Größer")).fontPointSize(), 20) << name;
        EXPECT_EQ(formatOf(document, "Plain").foreground().color(), QColor(Qt::black)) << name;
    }
}

// Rich or plain is decided by content, not extension: an RTF body in a .doc is Rich, plain text
// named .rtf is Plain, and a binary Word file comes back as Plain text.
TEST(DocumentReaderTest, TakesRichTextByContentAndName)
{
    const struct
    {
        const char* file;
        TextPage::Kind kind;
        const char* text;
    } cases[] = {
        {"rtf-with-doc-extension.doc", TextPage::Kind::Rich, "Rich text in a .doc file."},
        {"plain-text-with-rtf-extension.rtf", TextPage::Kind::Plain,
         "Just plain text, although the name says RTF."},
        {"word-97-written-by-libreoffice.doc", TextPage::Kind::Plain, "Holiday notes"},
    };
    for (const auto& c : cases) {
        DocumentReader reader;
        const Fallible<TextPage> page = readNow(reader, testDataPath(c.file));
        ASSERT_TRUE(page.ok()) << c.file << " " << page.error.toStdString();
        EXPECT_EQ(page.value.kind, c.kind) << c.file;
        QTextDocument document;
        // Rich pages are HTML and plain pages are raw text, so each is loaded the matching way
        // before its visible text is searched.
        if (c.kind == TextPage::Kind::Rich)
            document.setHtml(page.value.text);
        else
            document.setPlainText(page.value.text);
        EXPECT_TRUE(document.toPlainText().contains(c.text))
            << c.file << " " << document.toPlainText().toStdString();
    }
}

// Pointing catdocProgram at a program that does not exist makes the binary Word read fail, and a
// file that does not exist fails as well.
TEST(DocumentReaderTest, BinaryWordFailsWithoutItsConverter)
{
    DocumentReader reader;
    reader.catdocProgram = "no-such-word-converter";
    EXPECT_FALSE(readNow(reader, testDataPath("word-97-written-by-libreoffice.doc")).ok());
    EXPECT_FALSE(readNow(reader, testDataPath("no-such-file.txt")).ok());
}

// The first assertion makes sure the face is not already installed; otherwise the checks that it
// appears and then goes away would prove nothing.
TEST(DocumentReaderTest, FontSampleShowsTheFaceOnlyWhileItIsShown)
{
    FakeHome home;
    const QString face = "Kivro Block Face";
    ASSERT_FALSE(QFontDatabase::families().contains(face));
    DocumentReader reader;
    // When sampleFile exists, its HTML is shown under the face's family name.
    reader.sampleFile = home.file("ttfres.sdl");
    writeFile(reader.sampleFile, "<p>Sample of ours</p>");
    const Fallible<TextPage> sample = reader.fontSample(testDataPath("kivro-block-face.ttf"));
    ASSERT_TRUE(sample.ok()) << sample.error.toStdString();
    EXPECT_EQ(sample.value.kind, TextPage::Kind::FontSample);
    EXPECT_EQ(sample.value.fontFamily, face);
    QTextDocument document;
    document.setHtml(sample.value.text);
    EXPECT_EQ(document.toPlainText(), face + "\nSample of ours");
    EXPECT_TRUE(QFontDatabase::families().contains(face));
    reader.removeFont();
    EXPECT_FALSE(QFontDatabase::families().contains(face));

    // With no sample file, the reader falls back to the family name, a blank line, the alphabet in
    // both cases and the digits.
    reader.sampleFile = home.file("missing.sdl");
    document.setHtml(reader.fontSample(testDataPath("kivro-block-face.ttf")).value.text);
    EXPECT_EQ(document.toPlainText(),
              face + "\n\nabcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n1234567890");
    // A file that is not a font yields a failure.
    EXPECT_FALSE(reader.fontSample(testDataPath("not-an-image.jpg")).ok());
}

} // namespace
