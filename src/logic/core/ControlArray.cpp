/*
 * Builds control array member object names, such as "OptMap(2)".
 */
#include "core/ControlArray.h"

namespace ControlArray {

QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace ControlArray
