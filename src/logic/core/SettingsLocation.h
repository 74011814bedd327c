// Where config.mvd is kept: in the program folder whenever that folder can
// hold it (the portable use, as ever), and only otherwise in the per-user
// configuration folder, in the same format. An installed program's folder is
// read-only; without this every close would lose the player's settings.
#pragma once

#include "core/Settings.h"

#include <QString>

class SettingsLocation {
public:
    // `userFolder` may be empty: then config.mvd is only ever looked for in
    // the program folder.
    SettingsLocation(QString programFolder, QString userFolder);

    // Whether the file at `path` can be kept there: the settings writer may
    // write it (SettingsFile::canWrite: a plain file, or a place for a new
    // one, through links too), and a file that is there can be read.
    static bool canHold(const QString &path);

    QString programPath() const { return m_programPath; }
    QString userPath() const { return m_userPath; }

    // The file that start-up reads; when it does not exist, start-up is a
    // first run. The program folder's file while that folder can hold it;
    // otherwise the per-user file, or, while there is none, the program
    // folder's file when it can still be read.
    QString readPath() const;

    // Writes the whole file in the program folder when it can hold it and
    // the write succeeds, otherwise in the per-user folder (made when
    // missing). Returns the path written; an empty text when nothing was
    // written.
    QString write(const Settings &settings) const;

private:
    QString m_programPath;
    QString m_userPath;
};
