#pragma once

// The properties the fuzz targets check on any input; the regression test runs the same checks on
// the inputs the fuzzers once found failing. Each answers false when a property breaks; a crash,
// a hang or a sanitizer report is a failure too.
#include <QByteArray>
#include <QString>

namespace ReaderChecks {

// Loading must hold, and writing the file out and reading it back keeps every readable value.
bool iniRoundTripHolds(const QByteArray& bytes);
// A favorites-style walk over one line: "BLOB#" lines are skipped; the rest splits into folder and
// name, and the stored extension (upper case, at most five characters) is taken from the name.
bool favoritesLineHolds(const QString& line);
// Lines survive being written and read again, and every line walks.
bool listRoundTripHolds(const QByteArray& bytes);

// The bytes as a Favorites List file: every row read comes from a line, and the rows read survive
// a save and a second load unchanged.
bool favoritesListHolds(const QByteArray& bytes);
// The bytes as "formats.sdl": the extension lists built from it are mask lists ("*.EXT;" items)
// and each listed extension is classed as a file of some kind.
bool formatsFileHolds(const QByteArray& bytes);
// The bytes as the descriptions file: each description read, stored again, reads the same.
bool descriptionsHold(const QByteArray& bytes);
// The bytes as "bkmklist.dat": the known lists read are the non-empty lines, and survive a save.
bool knownListsHold(const QByteArray& bytes);
// The bytes as "Frames.dat": the frames read are the trimmed non-empty lines, and survive a save.
bool framesListHolds(const QByteArray& bytes);
// The bytes as the dimensions cache: a new measurement stored there reads back, and the others
// read as before.
bool dimensionsCacheHolds(const QByteArray& bytes);
// The bytes as the thumbnail grid's index "~cche.idx": its names are unique and not empty, and what
// is written again reads back the same.
bool thumbnailIndexHolds(const QByteArray& bytes);
// The bytes as the head of a picture file: the stored bits per pixel is 0 or a plausible depth,
// and a GIF read as animated has frames with their delays.
bool imageHeaderHolds(const QByteArray& bytes);
// The bytes as a picture file with camera data: read or refused, with an orientation 0..8.
bool cameraDataHolds(const QByteArray& bytes);
// The bytes as the photo pile's bitmap: loaded or refused; a loaded one converts to the pile's
// pixel format at the same size.
bool pileBitmapHolds(const QByteArray& bytes);
// The bytes as a command line: arguments split at NUL bytes, the first being the daemon's window
// variable. A window id found is a non-zero 32-bit number that reads back from its decimal form.
bool commandLineHolds(const QByteArray& bytes);

// The check a fuzz target or a regression folder (tests/data/fuzz/NAME) stands for.
using Check = bool (*)(const QByteArray&);
Check checkNamed(const QString& name);

} // namespace ReaderChecks
