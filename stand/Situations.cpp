#include "stand/Situations.h"

#include <QFile>

namespace stand {

QString SituationCaption(const Situation& s)
{
    return QStringLiteral("Работа %1. %2").arg(s.lab).arg(QString::fromUtf16(s.title));
}

QString SituationText(const Situation& s)
{
    QFile file(QLatin1String(s.file));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace stand
