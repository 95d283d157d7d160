#pragma once

#include <QString>

namespace resources {

// The resource path of a picture or icon of the program, e.g. Path(u"icons/oks7.svg").
QString Path(const QString& name);

} // namespace resources
