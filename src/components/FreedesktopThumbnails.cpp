/*
 * Reads and writes PNG thumbnails in a shared cache under root_, with one subfolder per size from
 * the kFlavors table. Each thumbnail is named by the MD5 hex of the file's escaped URI. Both read
 * and write start from the smallest size whose side covers the box, and read moves on to larger
 * sizes when that one has nothing usable. Each PNG's text fields carry the URI, the modification
 * time in seconds since the epoch and the byte size. read compares these against the file as it is
 * now, so the thumbnail of a changed file is passed over.
 */
#include "FreedesktopThumbnails.h"

#include <array>
#include <cstring>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

struct Flavor
{
    const char* name;
    int size;
};
// The sizes run from smallest to largest, and both flavorFor and read depend on that order to stop
// at the first size that covers a box.
constexpr std::array<Flavor, 4> kFlavors{
    {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}}};

// Characters a file URI keeps as they are: the unreserved ones and those a path may hold.
bool keptInUri(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The zero test is needed because strchr also finds the string's own terminating zero byte.
    return c != 0 && std::strchr("-._~!$&'()*+,=:@/", c) != nullptr;
}

QString mtimeText(const QFileInfo& info)
{
    return QString::number(info.lastModified().toSecsSinceEpoch());
}

} // namespace

FreedesktopThumbnails::FreedesktopThumbnails(const QString& root) : root_(root)
{
    if (root_.isEmpty())
        root_ = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/thumbnails";
}

QString FreedesktopThumbnails::uriOf(const QString& path)
{
    // The absolute path is escaped byte by byte, so a relative path and the same file given
    // absolutely map to one URI and one cache name.
    const QByteArray bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    QString uri = QStringLiteral("file://");
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Every other byte becomes %XX in upper-case hex; a space, for example, becomes "%20".
        if (keptInUri(c))
            uri += QChar(c);
        else
            uri += QString::asprintf("%%%02X", c);
    }
    return uri;
}

QString FreedesktopThumbnails::flavorFor(const QSize& box)
{
    // Only the longer side counts. A 300x200 box gives 300, which is too big for "large" (256) and
    // stops at "x-large" (512). Anything over 1024 finds no size.
    const int side = qMax(box.width(), box.height());
    for (const Flavor& f : kFlavors)
        if (side <= f.size) return QString::fromLatin1(f.name);
    return {};
}

int FreedesktopThumbnails::flavorSize(const QString& flavor)
{
    for (const Flavor& f : kFlavors)
        if (flavor == QLatin1String(f.name)) return f.size;
    return 0;
}

QString FreedesktopThumbnails::thumbnailPath(const QString& path, const QString& flavor) const
{
    const QByteArray md5 = QCryptographicHash::hash(uriOf(path).toUtf8(), QCryptographicHash::Md5).toHex();
    return root_ + "/" + flavor + "/" + QString::fromLatin1(md5) + ".png";
}

bool FreedesktopThumbnails::isInside(const QString& path) const
{
    // The trailing "/" keeps a sibling folder whose name only begins with the root's name from
    // counting as inside.
    return QFileInfo(path).absoluteFilePath().startsWith(root_ + "/");
}

QImage FreedesktopThumbnails::read(const QString& path, const QSize& box) const
{
    const QString needed = flavorFor(box);
    if (needed.isEmpty()) return {};
    const QFileInfo info(path);
    const QString uri = uriOf(path);
    bool reached = false;
    for (const Flavor& f : kFlavors) {
        // Sizes smaller than the needed one are skipped. From that size on, each larger one is
        // tried until one holds a thumbnail that matches the file.
        reached = reached || needed == QLatin1String(f.name);
        if (!reached) continue;
        // The reader's text keys before decoding split names at ':', so the picture is read
        // first: a 128-pixel PNG costs little.
        QImageReader reader(thumbnailPath(path, QString::fromLatin1(f.name)), "png");
        QImage image = reader.read();
        if (image.isNull()) continue;
        if (image.text("Thumb::URI") != uri || image.text("Thumb::MTime") != mtimeText(info)) continue;
        const QString size = image.text("Thumb::Size");
        // A thumbnail without a size field is still accepted; one that has a size field must match
        // the file's byte count.
        if (!size.isEmpty() && size != QString::number(info.size())) continue;
        return image;
    }
    return {};
}

bool FreedesktopThumbnails::write(const QString& path, const QImage& picture, const QSize& box) const
{
    const QString flavor = flavorFor(box);
    // Nothing is stored for a box over 1024, a null picture, a missing cache root, or a file that
    // lies inside the cache itself.
    if (flavor.isEmpty() || picture.isNull() || !QFileInfo(root_).isDir() || isInside(path)) return false;
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QString folder = root_ + "/" + flavor;
    if (!QDir().mkpath(folder)) return false;
    // The size folder is limited to its owner, and so is each thumbnail file further down.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const int side = flavorSize(flavor);
    // The picture is only ever shrunk. One already within the size's square is kept as it is,
    // while a 2000x1000 picture stored as "large" becomes 256x128.
    const QImage scaled = picture.width() > side || picture.height() > side
                              ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : picture;
    QImage tagged = scaled;
    tagged.setText("Thumb::URI", uriOf(path));
    tagged.setText("Thumb::MTime", mtimeText(info));
    tagged.setText("Thumb::Size", QString::number(info.size()));
    tagged.setText("Software", "Kivro");
    // QSaveFile replaces the target only on commit, so a save that fails leaves any earlier
    // thumbnail as it was.
    QSaveFile out(thumbnailPath(path, flavor));
    if (!out.open(QIODevice::WriteOnly) || !tagged.save(&out, "png")) return false;
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return out.commit();
}
