#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace stand {

struct LadderRow;

// A unit of the ladder as it goes on the line: its octets (BSN·BIB … SIF), its check bits, and
// its line bits between two flags with the zeros that transmission inserted after five ones.
struct LineImage
{
    QByteArray octets; // without the check bits
    quint16 fcs = 0;
    std::vector<quint8> bits; // flag, the unit, flag; first sent first
    std::vector<bool> inserted; // per bit: a zero inserted after five ones
    int flagBits = 8; // the opening flag's bits at the start, the closing one's at the end
};

// Nothing (empty octets) for a row that is no unit.
LineImage LineImageOf(const LadderRow& row);

// What the detail pane shows for a row, as HTML: the fields, the octets, the check field and the
// line bits, the inserted zeros bold, underlined and in brackets (not by colour alone).
QString DetailHtml(const LadderRow& row);

} // namespace stand
