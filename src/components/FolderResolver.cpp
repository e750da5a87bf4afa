#include "FolderResolver.h"

#include "model/FileTable.h"

namespace {

bool endsWithSeparator(const QString& s)
{
    return s.endsWith('/') || s.endsWith('\\');
}

// A folder written the Windows way keeps its backslashes; anything else gets "/".
QChar separatorFor(const QString& s)
{
    const qsizetype slash = s.lastIndexOf('/');
    const qsizetype backslash = s.lastIndexOf('\\');
    return backslash > slash ? QChar('\\') : QChar('/');
}

} // namespace

void FolderResolver::setWildcardValue(const QString& value)
{
    if (value == wildcardValue_) return;
    QString v = value.trimmed();
    if (endsWithSeparator(v)) v.chop(1);
    if (v.size() == 2 && v.at(1) == ':') v.truncate(1);
    wildcardValue_ = v;
}

// Lists made on Windows name the drive by letter ("E" and "%\a\" give "E:\a\"), and those rules
// stay so such lists still resolve; on Linux the value is the drive's mount point
// ("/media/kim/DISC1"), which is longer than one character and so is simply put in front of the
// rest of the folder.
QString FolderResolver::resolveWildcard(const QString& folder) const
{
    if (!folder.startsWith('%')) return folder;
    if (wildcardValue_.isEmpty() && GetWildcardValue) GetWildcardValue(wildcardValue_, QString());
    const QString w = wildcardValue_;
    if (w.isEmpty()) return folder;
    QString rest = folder.mid(1);
    const bool driveLetter = w.size() == 1 && w != "." && w != "/" && w != "\\";
    if (!rest.isEmpty()) {
        if (w.size() > 1 && rest.startsWith(':')) rest.remove(0, 1);
        if (endsWithSeparator(w) && (rest.startsWith('\\') || rest.startsWith('/'))) rest.remove(0, 1);
    }
    if (!rest.isEmpty() && !rest.startsWith(':') && driveLetter) rest.prepend(':');
    if (rest.isEmpty() && driveLetter) return w + ':';
    return w + rest;
}

QString FolderResolver::fixPath(const QString& folder, bool withTrailingBackslash) const
{
    QString s = folder.trimmed();
    if (s.isEmpty()) return s;
    if (s.startsWith('!')) {
        // A volume label between two "!" (!DISC1!) names the disc the folder was on.
        s.remove(0, 1);
        const qsizetype close = s.indexOf('!');
        if (close < 0) {
            if (onPathError) onPathError(QStringLiteral("Dir Error"));
        } else {
            s.remove(0, close + 1);
        }
    }
    if (s.startsWith('%')) s = resolveWildcard(s);
    s = s.trimmed();
    if (withTrailingBackslash) {
        if (!endsWithSeparator(s)) s += separatorFor(s);
    } else if (endsWithSeparator(s)) {
        s.chop(1);
    }
    return s;
}

QString FolderResolver::rowFolder(const FileRow& row) const
{
    const QString& folder = row.path;
    if (folder.startsWith('%') && wildcardValue_.isEmpty() && GetWildcardValue) {
        const QString withSeparator = endsWithSeparator(folder) ? folder : folder + separatorFor(folder);
        GetWildcardValue(wildcardValue_, withSeparator + row.filename);
    }
    return fixPath(folder, true);
}
