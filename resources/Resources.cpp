#include "Resources.h"

namespace resources {

QString Path(const QString& name)
{
    return QStringLiteral(":/") + name;
}

} // namespace resources
