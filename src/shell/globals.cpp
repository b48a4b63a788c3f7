#include "shell/globals.h"

#include "platform/dialogs.h"
#include "shell/gridsettingsannouncer.h"
#include "shell/prefsfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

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
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(QStringLiteral("%1/%2/%3").arg(makerFolder, productFolder, prefsFileName));
}

void Globals::ConfirmPrefFolder()
{
    const QString base = prefsFolder();
    if (base.isEmpty())
        return;
    QDir folder(base);
    if (!folder.exists(makerFolder))
        folder.mkpath(makerFolder);
    QDir maker(folder.filePath(makerFolder));
    if (!maker.exists(productFolder))
        maker.mkpath(productFolder);
}

void Globals::SavePrefs()
{
    ConfirmPrefFolder();
    const std::string text = PrefsFile::write();
    const QString path = prefsFilePath();
    if (path.isEmpty())
        return;
    // Written beside the old file and swapped in, so a failed write never
    // leaves half a file.  Failures are ignored.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(text.data(), qint64(text.size()));
    file.commit();
}

void Globals::ReadPrefs()
{
    ConfirmPrefFolder();
    const QString path = prefsFilePath();
    if (path.isEmpty() || !QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Dialogs::current().notice(QStringLiteral("Error accessing preference file."));
        return;
    }
    if (file.size() > largestPrefsFile)
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Dialogs::current().notice(QStringLiteral("Error accessing preference file."));
        return;
    }
    PrefsFile::read(bytes.toStdString());
}

void Globals::resetForTesting()
{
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
