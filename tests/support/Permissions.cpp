#include "Permissions.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN

// On Windows Qt sets a file's permissions through its read-only attribute,
// which binds administrators as much as any user.
bool bindToFilePermissions()
{
    return true;
}

#else

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

bool bindToFilePermissions()
{
    if (geteuid() != 0)
        return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) {
        qWarning("capget failed");
        return false;
    }
    // Both capabilities lie in the first word. Dropping them from the
    // permitted set as well makes access() (which the superuser's checks take
    // from that set) agree with open().
    const __u32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~overrides;
    data[0].permitted &= ~overrides;
    data[0].inheritable &= ~overrides;
    if (syscall(SYS_capset, &header, data) != 0) {
        qWarning("capset failed");
        return false;
    }
    return true;
}

#endif

ScopedPermissions::ScopedPermissions(QString path, QFileDevice::Permissions permissions)
    : m_path(std::move(path)), m_old(QFile::permissions(m_path))
{
    QFile::setPermissions(m_path, permissions);
}

ScopedPermissions::~ScopedPermissions()
{
    QFile::setPermissions(m_path, m_old);
}
