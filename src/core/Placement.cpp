/*
 * Works out where a window goes on the screen, either at a corner or centred, and moves a
 * Placeable window there. It also tells whether a path, whose name may hold wildcards, names an
 * ordinary visible file.
 */
#include "Placement.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Returns nothing unless locked is exactly 1 and corner is 0 to 3. Corners 0 and 1 are on the
// right, and 0 and 2 are at the bottom. For example, a 15360×11520 screen with a 4800×3600 window
// at corner 0 gives x 10560 and y 7920 less kScreenBottomGap.
std::optional<QPointF> cornerPosition(std::int16_t locked, std::int16_t corner,
                                      QSizeF screen, QSizeF window)
{
    if (corner < 0 || corner > 3 || locked != 1)
        return std::nullopt;
    const bool right = corner == 0 || corner == 1;
    const bool bottom = corner == 0 || corner == 2;
    return QPointF(right ? screen.width() - window.width() : 0.0,
                   bottom ? screen.height() - window.height() - kScreenBottomGap : 0.0);
}

QPointF centredPosition(QSizeF screen, QSizeF window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

void PlaceAtCorner(std::int16_t locked, std::int16_t corner, Placeable &window, QSizeF screen)
{
    const auto position =
        cornerPosition(locked, corner, screen, QSizeF(window.Width(), window.Height()));
    if (!position)
        return;
    window.setLeft(position->x());
    window.setTop(position->y());
    // The window is told its corner after it has moved, so that it can place itself again once its
    // frame is known.
    window.placedAtCorner(corner, screen);
}

bool isPlainFile(const QFileInfo &info)
{
    // Files whose names start with a dot, or that the platform marks hidden, are excluded; on
    // Windows, system files are excluded too.
    if (!info.isFile() || info.fileName().startsWith(QLatin1Char('.')) || info.isHidden())
        return false;
#ifdef Q_OS_WIN
    const DWORD attributes = GetFileAttributesW(
        QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString().c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_SYSTEM))
        return false;
#endif
    return true;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Without a * or ? the path is tested as it stands; otherwise it is true when any match in the
    // folder is a plain file.
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return isPlainFile(info);

    const QDir folder = info.dir();
    const auto matches = folder.entryInfoList({name}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &match : matches) {
        if (isPlainFile(match))
            return true;
    }
    return false;
}
