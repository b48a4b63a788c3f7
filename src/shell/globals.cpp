/*
 * Holds the course settings and moves the preferences between memory and disk. Grid setters store
 * a value and then, while the Grid window is open, signal it; the other settings change silently.
 * Reading and writing both make sure the folders exist first, and the file's text is produced and
 * parsed by PrefsFile, so this code deals only with places, sizes and failures.
 */
#include "shell/globals.h"

#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/plainfile.h"
#include "shell/gridsettingsannouncer.h"
#include "shell/prefsfile.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Kept out of the header so that changes go through the setters; writing a grid value directly
// would leave an open Grid window showing the old one. There is no lock, so use them from one
// thread.
int64_t mGateDivWidth = 0;
int64_t mGateWidth = 0;
int64_t mGridHorizMax = 0;
int64_t mGridHorzontal = 0;
int64_t mGridSize = 0;
bool mShowGrid = false;
int64_t mSlalomWidth = 0;

const char *const makerFolder = "Halvorix Software";
const char *const productFolder = "DU-Vid-Edov";
const char *const prefsFileName = "ZU-Roz.json";

// Our own file is a few hundred bytes; anything far larger is not ours and
// is not read into memory.
constexpr qint64 largestPrefsFile = 1 << 20;

// The generic location does not depend on the application name, which App::setVersion sets, so the
// path is the same before and after that call.
QString prefsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

int64_t Globals::GateDivWidth() { return mGateDivWidth; }
void Globals::setGateDivWidth(int64_t value) { mGateDivWidth = value; }
int64_t Globals::GateWidth() { return mGateWidth; }
void Globals::setGateWidth(int64_t value) { mGateWidth = value; }
int64_t Globals::SlalomWidth() { return mSlalomWidth; }
void Globals::setSlalomWidth(int64_t value) { mSlalomWidth = value; }
int64_t Globals::GridHorizMax() { return mGridHorizMax; }
int64_t Globals::GridHorzontal() { return mGridHorzontal; }
int64_t Globals::GridSize() { return mGridSize; }
bool Globals::ShowGrid() { return mShowGrid; }

void Globals::setGridHorizMax(int64_t value)
{
    mGridHorizMax = value;
    // The value is stored before the signal goes out, so a slot that calls the getter sees the new
    // one. Equal values are not filtered out: setting 5 twice announces twice, and a directly
    // connected slot that always calls this setter back would never end.
    if (showGridWindow)
        emit GridSettingsAnnouncer::instance()->GridHorizMaxSet(value);
}

void Globals::setGridHorzontal(int64_t value)
{
    mGridHorzontal = value;
    if (showGridWindow)
        emit GridSettingsAnnouncer::instance()->GridHorzontalSet(value);
}

void Globals::setGridSize(int64_t value)
{
    mGridSize = value;
    if (showGridWindow)
        emit GridSettingsAnnouncer::instance()->GridSizeSet(value);
}

void Globals::setShowGrid(bool value)
{
    mShowGrid = value;
    if (showGridWindow)
        emit GridSettingsAnnouncer::instance()->ShowGridSet(value);
}

QString Globals::prefsFilePath()
{
    const QString base = prefsFolder();
    // With an empty base, QDir would stand for the working directory and the preferences would
    // land there; an empty path tells callers there is no place for them.
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(QStringLiteral("%1/%2/%3").arg(makerFolder, productFolder, prefsFileName));
}

// Makes the two folder levels one after the other. Failures are not reported here; they show up
// only when the file itself is read or written.
void Globals::ConfirmPrefFolder()
{
    const QString base = prefsFolder();
    if (base.isEmpty())
        return;
    QDir folder(base);
    // mkpath also makes the base folder when that is missing, as on a fresh user account.
    if (!folder.exists(makerFolder))
        folder.mkpath(makerFolder);
    QDir maker(folder.filePath(makerFolder));
    if (!maker.exists(productFolder))
        maker.mkpath(productFolder);
}

void Globals::SavePrefs()
{
    // The folder has to be there before the write, because the new file is first written next to
    // the old one.
    ConfirmPrefFolder();
    const std::string text = PrefsFile::write();
    const QString path = prefsFilePath();
    if (path.isEmpty())
        return;
    // Written beside the old file and swapped in once it is on the disk, so
    // a failed write never leaves half a file.  Failures are ignored.
    AtomicFile::writeWhole(path, text.data(), text.size());
}

void Globals::ReadPrefs()
{
    ConfirmPrefFolder();
    QByteArray bytes;
    // The limit is 1,048,576 bytes. Only a completed read reaches the parser; in the other cases
    // the settings keep the values they had.
    switch (PlainFile::read(prefsFilePath(), largestPrefsFile, bytes)) {
    case PlainFile::Status::Read:
        PrefsFile::read(bytes.toStdString());
        return;
    case PlainFile::Status::Failed:
        // The one outcome the user is told about: a missing file is normal on a first start and
        // must stay quiet.
        Dialogs::current().notice(QStringLiteral("Error accessing preference file."));
        return;
    case PlainFile::Status::Missing:
    case PlainFile::Status::NotPlain:
    case PlainFile::Status::TooLarge:
        // None of ours: the defaults stand, as on a first start.  A pipe or
        // device there would keep start-up waiting or feed it without end.
        return;
    }
}

void Globals::resetForTesting()
{
    // Assigns the variables directly instead of through the setters, so a reset announces nothing
    // even if the Grid window is marked open. A property added to Globals needs a line here too,
    // or its value leaks from one test into the next.
    mGateDivWidth = mGateWidth = mGridHorizMax = mGridHorzontal = mGridSize = mSlalomWidth = 0;
    mShowGrid = false;
    ConeSize = PointerSize = DirectionalSize = 0;
    MainLeft = MainTop = MainWidth = MainHeight = 0;
    wCaptionLeft = wCaptionTop = wCaptionWidth = wCaptionHeight = 0;
    wGridLeft = wGridTop = wGridWidth = wGridHeight = 0;
    wRotateLeft = wRotateTop = wRotateWidth = wRotateHeight = 0;
    wSizeLeft = wSizeTop = wSizeWidth = wSizeHeight = 0;
    showCaptionOnOpen = showGridOnOpen = showRotateOnOpen = showSizeOnOpen = false;
    wCaptionEditOpen = showGridWindow = rotateWindowOpen = objectSizeWindow = false;
}
