/*
 * Converts RTF bytes into a QTextDocument in a single scan. Braces push and pop a GroupState, and
 * control words change that state or emit characters. Plain and hex-escaped bytes collect in
 * bytes_ until a state change or special character forces them to be decoded with the current
 * font's code page and inserted. Font and colour tables are read into fonts_ and colours_ as they
 * pass, so they affect only the text after them. Known non-text destinations, and any group opened
 * by \*, are skipped.
 */
#include "RtfReader.h"

#include <vector>

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The code page a font's character set stands for (Windows' numbering).
int codePageOfCharset(int charset)
{
    // Unlisted character sets give 0, which codePage() treats as using the document's code page.
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 77:
        return 10000;
    default:
        return 0; // the document's own code page
    }
}

QByteArray encodingName(int codePage)
{
    // These are the names handed to QStringDecoder; every other page becomes windows-N, and a name
    // Qt does not know leaves the decoder invalid, so flushBytes falls back to Latin-1.
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

enum class Destination
{
    Text,
    Skip,
    FontTable,
    ColourTable
};

struct Font
{
    QString family;
    int codePage = 0;
};

// Copied onto stack_ at each '{' and restored at the matching '}', so formatting, font and
// destination changes end with their group.
struct GroupState
{
    Destination destination = Destination::Text;
    QTextCharFormat format;
    int font = -1;
    int unicodeSkip = 1; // fallback characters after \uN
};

class Parser
{
public:
    Parser(const QByteArray& rtf, QTextDocument& document) : in_(rtf), cursor_(&document) {}
    void run();

private:
    void controlWord(const QByteArray& word, bool hasParameter, int parameter);
    void controlSymbol(char c);
    void text(char c);
    void hexCharacter(uchar byte);
    void put(const QString& s);
    void flushBytes();
    void endFontEntry();
    void setFont(int index);
    QTextCharFormat plainFormat() const;
    int codePage() const;
    bool skipping() const { return state_.destination == Destination::Skip; }
    bool takeFallback();

    // Held by reference: the source bytes must outlive the parser, as they do in RtfReader::read.
    const QByteArray& in_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    GroupState state_;
    std::vector<GroupState> stack_;
    bool ignorableNext_ = false; // "\*" before a destination word
    int pendingSkip_ = 0;        // fallback characters still to skip after \uN
    QByteArray bytes_;           // \'hh bytes waiting to be decoded together
    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, Font> fonts_;
    // Stays -1 while no font table entry is open; \f sets it, and storing the entry clears it.
    int fontEntry_ = -1;
    Font fontBeingRead_;
    std::vector<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    // An entry with no colour words stays an invalid QColor, which \cf and \cb treat as no colour.
    bool colourGiven_ = false;
    // Carries the paragraph format from \pard onward into every block that \par or \sect opens.
    QTextBlockFormat block_;
    bool firstBlock_ = true;
};

const QSet<QByteArray>& skippedDestinations()
{
    // Groups whose text and formatting words are ignored.
    static const QSet<QByteArray> words = {
        "stylesheet",   "info",       "pict",      "header",    "headerl",
        "headerr",      "headerf",    "footer",    "footerl",   "footerr",
        "footerf",      "fldinst",    "object",    "listtable", "listoverridetable",
        "revtbl",       "rsidtbl",    "xmlnstbl",  "themedata", "colorschememapping",
        "latentstyles", "datastore",  "generator", "footnote",  "annotation",
        "pgdsctbl",     "nonshppict", "bkmkstart", "bkmkend"};
    return words;
}

void Parser::run()
{
    // The font table has not been read yet, so this starting format sets only the 12-point size.
    state_.format = plainFormat();
    while (pos_ < in_.size()) {
        const char c = in_[pos_++];
        if (c == '{') {
            flushBytes();
            // Pending bytes are flushed before every push or pop so they are inserted with the
            // format of the group they were written in.
            stack_.push_back(state_);
        } else if (c == '}') {
            flushBytes();
            // The last font entry of a table may end at the brace without a ';'.
            if (state_.destination == Destination::FontTable) endFontEntry();
            // An unmatched '}' ends the scan.
            if (stack_.empty()) break;
            state_ = stack_.back();
            stack_.pop_back();
        } else if (c == '\\') {
            if (pos_ >= in_.size()) break;
            const char next = in_[pos_];
            if (QChar::isLetter(uchar(next))) {
                const qsizetype start = pos_;
                while (pos_ < in_.size() && QChar::isLetter(uchar(in_[pos_])))
                    ++pos_;
                const QByteArray word = in_.mid(start, pos_ - start);
                bool negative = false, hasParameter = false;
                int parameter = 0;
                if (pos_ < in_.size() && in_[pos_] == '-') {
                    negative = true;
                    ++pos_;
                }
                while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
                    hasParameter = true;
                    parameter = parameter * 10 + (in_[pos_++] - '0');
                }
                if (negative) parameter = -parameter;
                if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_; // the word's delimiter
                controlWord(word, hasParameter, parameter);
            } else {
                ++pos_;
                controlSymbol(next);
            }
        } else if (c != '\r' && c != '\n') {
            // Bare CR and LF only lay out the file and are not text; only a backslash before them
            // ends a paragraph.
            text(c);
        }
    }
    flushBytes();
}

QTextCharFormat Parser::plainFormat() const
{
    QTextCharFormat format;
    format.setFontPointSize(12);
    // Uses the \deff font only once the font table has supplied its family.
    if (const auto f = fonts_.constFind(defaultFont_); f != fonts_.constEnd() && !f->family.isEmpty())
        format.setFontFamilies({f->family});
    return format;
}

int Parser::codePage() const
{
    const auto f = fonts_.constFind(state_.font);
    // A font with no code page from \fcharset or \cpg falls back to the one from \ansicpg, which
    // is 1252 until one is read.
    return f != fonts_.constEnd() && f->codePage > 0 ? f->codePage : documentCodePage_;
}

bool Parser::takeFallback()
{
    if (pendingSkip_ <= 0) return false;
    --pendingSkip_;
    return true;
}

void Parser::setFont(int index)
{
    flushBytes();
    state_.font = index;
    const auto f = fonts_.constFind(index);
    if (f != fonts_.constEnd() && !f->family.isEmpty()) state_.format.setFontFamilies({f->family});
}

void Parser::controlWord(const QByteArray& word, bool hasParameter, int parameter)
{
    const bool ignorable = ignorableNext_;
    ignorableNext_ = false;
    if (word == "u") {
        if (!skipping() && state_.destination == Destination::Text) {
            flushBytes();
            put(QString(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter))));
        }
        // Set even when the character itself was suppressed, so its fallback never appears in its
        // place.
        pendingSkip_ = state_.unicodeSkip;
        return;
    }
    // Any other control word cancels the remaining fallback skips.
    pendingSkip_ = 0;
    if (word == "fonttbl") {
        state_.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        state_.destination = Destination::ColourTable;
        return;
    }
    // \* marks an optional destination; this reader drops any it meets, whether or not it knows
    // the word.
    if (ignorable || skippedDestinations().contains(word)) {
        state_.destination = Destination::Skip;
        return;
    }
    if (state_.destination == Destination::FontTable) {
        if (word == "f") {
            endFontEntry();
            fontEntry_ = parameter;
        } else if (word == "fcharset") {
            fontBeingRead_.codePage = codePageOfCharset(parameter);
        } else if (word == "cpg") {
            fontBeingRead_.codePage = parameter;
        }
        return;
    }
    if (state_.destination == Destination::ColourTable) {
        // Any control word in the colour table, even an unknown one, marks the entry as having a
        // colour.
        colourGiven_ = true;
        if (word == "red") red_ = parameter;
        if (word == "green") green_ = parameter;
        if (word == "blue") blue_ = parameter;
        return;
    }
    if (skipping()) return;
    // A word without a parameter, or with a non-zero one, switches its effect on: \b turns bold
    // on, \b0 turns it off.
    const bool on = !hasParameter || parameter != 0;
    QTextCharFormat& f = state_.format;
    if (word == "ansicpg") {
        documentCodePage_ = parameter;
    } else if (word == "deff") {
        defaultFont_ = parameter;
    } else if (word == "uc") {
        state_.unicodeSkip = parameter;
    } else if (word == "par" || word == "sect") {
        flushBytes();
        // The new block takes block_, so alignment set before the \par carries over.
        cursor_.insertBlock(block_, state_.format);
    } else if (word == "line") {
        put(QString(QChar::LineSeparator));
    } else if (word == "tab") {
        put(QStringLiteral("\t"));
    } else if (word == "pard") {
        flushBytes();
        block_ = QTextBlockFormat();
        cursor_.setBlockFormat(block_);
    } else if (word == "ql" || word == "qr" || word == "qc" || word == "qj") {
        const Qt::Alignment a = word == "qr"   ? Qt::AlignRight
                                : word == "qc" ? Qt::AlignHCenter
                                : word == "qj" ? Qt::AlignJustify
                                               : Qt::AlignLeft;
        block_.setAlignment(a);
        cursor_.setBlockFormat(block_);
    } else if (word == "plain") {
        flushBytes();
        f = plainFormat();
    } else if (word == "b") {
        flushBytes();
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    } else if (word == "i") {
        flushBytes();
        f.setFontItalic(on);
    } else if (word == "ul") {
        flushBytes();
        f.setFontUnderline(on);
    } else if (word == "ulnone") {
        flushBytes();
        f.setFontUnderline(false);
    } else if (word == "strike") {
        flushBytes();
        f.setFontStrikeOut(on);
    } else if (word == "fs") {
        flushBytes();
        // \fs counts half-points, so \fs24 gives 12 pt; zero or negative values are ignored.
        if (parameter > 0) f.setFontPointSize(parameter / 2.0);
    } else if (word == "f") {
        setFont(parameter);
    } else if (word == "cf" || word == "cb" || word == "highlight") {
        flushBytes();
        // Index 0, an index past the table and entries without colour words all clear the colour,
        // restoring the default.
        const bool known =
            parameter > 0 && size_t(parameter) < colours_.size() && colours_[size_t(parameter)].isValid();
        if (word == "cf") {
            if (known)
                f.setForeground(colours_[size_t(parameter)]);
            else
                f.clearForeground();
        } else if (known) {
            f.setBackground(colours_[size_t(parameter)]);
        } else {
            f.clearBackground();
        }
    } else if (word == "emdash") {
        put(QString(QChar(0x2014)));
    } else if (word == "endash") {
        put(QString(QChar(0x2013)));
    } else if (word == "bullet") {
        put(QString(QChar(0x2022)));
    } else if (word == "lquote") {
        put(QString(QChar(0x2018)));
    } else if (word == "rquote") {
        put(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
        put(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
        put(QString(QChar(0x201D)));
    }
}

void Parser::controlSymbol(char c)
{
    if (c == '*') {
        ignorableNext_ = true;
        return;
    }
    if (c == '\'') {
        // Takes up to two hex digits; an escape that does not parse is dropped along with its
        // digits.
        const QByteArray hex = in_.mid(pos_, 2);
        pos_ += hex.size();
        bool ok = false;
        const uint byte = hex.toUInt(&ok, 16);
        if (ok) hexCharacter(uchar(byte));
        return;
    }
    // \* never counts as a fallback character; \' counts through hexCharacter, and every other
    // symbol counts here.
    if (takeFallback()) return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes are collected as ordinary bytes.
        text(c);
        break;
    case '~':
        put(QString(QChar(0x00A0)));
        break;
    case '_':
        put(QString(QChar(0x2011)));
        break;
    case '\n':
    case '\r':
        // A backslash at the end of a line ends the paragraph (TextEdit writes it so).
        if (!skipping() && state_.destination == Destination::Text) {
            flushBytes();
            cursor_.insertBlock(block_, state_.format);
        }
        break;
    default:
        break;
    }
}

void Parser::text(char c)
{
    if (takeFallback()) return;
    if (state_.destination == Destination::FontTable) {
        // Font names are built byte by byte as Latin-1, and ';' closes the entry.
        if (c == ';')
            endFontEntry();
        else
            fontBeingRead_.family += QChar(uchar(c));
        return;
    }
    if (state_.destination == Destination::ColourTable) {
        if (c == ';') {
            // Each ';' appends one entry, so \cfN refers to the Nth entry counted from 0.
            colours_.push_back(colourGiven_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colourGiven_ = false;
        }
        return;
    }
    if (skipping()) return;
    // Bytes wait in bytes_ so that neighbouring bytes of a multi-byte encoding reach the decoder
    // together.
    bytes_.append(c);
}

void Parser::hexCharacter(uchar byte)
{
    if (takeFallback()) return;
    if (state_.destination == Destination::FontTable) {
        fontBeingRead_.family += QChar(byte);
        return;
    }
    // Hex bytes in colour tables and skipped groups are dropped.
    if (state_.destination != Destination::Text) return;
    bytes_.append(char(byte));
}

void Parser::flushBytes()
{
    if (bytes_.isEmpty()) return;
    // A fresh decoder for each flush decodes with the code page of the font that is current now.
    QStringDecoder decoder(encodingName(codePage()).constData());
    const QString decoded = decoder.isValid() ? decoder.decode(bytes_) : QString::fromLatin1(bytes_);
    // Cleared before put, so put's own flush check does not recurse.
    bytes_.clear();
    put(decoded);
}

void Parser::put(const QString& s)
{
    if (skipping() || state_.destination != Destination::Text || s.isEmpty()) return;
    // Keeps the order: bytes collected before a special character are inserted ahead of it.
    if (!bytes_.isEmpty()) flushBytes();
    cursor_.insertText(s, state_.format);
}

void Parser::endFontEntry()
{
    if (fontEntry_ >= 0) {
        fontBeingRead_.family = fontBeingRead_.family.trimmed();
        fonts_.insert(fontEntry_, fontBeingRead_);
    }
    fontEntry_ = -1;
    fontBeingRead_ = Font();
}

} // namespace

bool RtfReader::read(const QByteArray& rtf, QTextDocument& document)
{
    // Cleared first, so rejected input leaves an empty document.
    document.clear();
    if (!rtf.startsWith("{\\rtf")) return false;
    // Anything starting with {\rtf counts as read; malformed content is parsed as far as the scan
    // gets.
    Parser(rtf, document).run();
    return true;
}
