// File permissions in tests that may run as the superuser (CI does): the
// superuser's capabilities override permission bits, so a folder made
// read-only would still take new files.
#pragma once

#include <QFileDevice>
#include <QString>

// Drops, for the rest of the process, the capabilities that let the
// superuser read and write past permission bits, so that a read-only file or
// folder is read-only to the test as to any user. Does nothing for another
// user. False (with a warning) when they could not be dropped.
bool bindToFilePermissions();

// Gives `path` the permissions `permissions` until it goes out of scope,
// then puts the old ones back.
class ScopedPermissions {
public:
    ScopedPermissions(QString path, QFileDevice::Permissions permissions);
    ~ScopedPermissions();
    ScopedPermissions(const ScopedPermissions &) = delete;
    ScopedPermissions &operator=(const ScopedPermissions &) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_old;
};
