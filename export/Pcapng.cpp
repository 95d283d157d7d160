#include "Pcapng.h"

#include <QtEndian>

namespace capture {

namespace {

// Little-endian throughout: the section header's byte-order magic tells readers so.
void Put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void PadTo32Bits(QByteArray& out)
{
    while (out.size() % 4 != 0)
        out.append('\0');
}

// An option: code, length, the value padded to 32 bits.
void PutOption(QByteArray& out, quint16 code, const QByteArray& value)
{
    Put16(out, code);
    Put16(out, quint16(value.size()));
    out += value;
    PadTo32Bits(out);
}

void PutEndOfOptions(QByteArray& out)
{
    Put32(out, 0);
}

QByteArray Le32(quint32 value)
{
    QByteArray out;
    Put32(out, value);
    return out;
}

// A block: its type, its total length before and after the body.
void PutBlock(QByteArray& out, quint32 type, const QByteArray& body)
{
    const quint32 total = quint32(body.size()) + 12;
    Put32(out, type);
    Put32(out, total);
    out += body;
    Put32(out, total);
}

constexpr quint32 kSectionHeader = 0x0A0D0D0A, kInterfaceDescription = 1, kEnhancedPacket = 6;
constexpr quint32 kByteOrderMagic = 0x1A2B3C4D;
constexpr quint16 kComment = 1, kUserApplication = 4, kFlags = 2, kInterfaceName = 2;

} // namespace

PcapngWriter::PcapngWriter(
    quint16 linkType, const QString& name, const QString& comment, const QString& application)
{
    QByteArray section;
    Put32(section, kByteOrderMagic);
    Put16(section, 1); // version 1.0
    Put16(section, 0);
    Put32(section, 0xffffffff); // section length not given: -1 in 64 bits
    Put32(section, 0xffffffff);
    if (!comment.isEmpty())
        PutOption(section, kComment, comment.toUtf8());
    PutOption(section, kUserApplication, application.toUtf8());
    PutEndOfOptions(section);
    PutBlock(m_bytes, kSectionHeader, section);

    QByteArray interface;
    Put16(interface, linkType);
    Put16(interface, 0); // reserved
    Put32(interface, 0); // no snapshot length: every frame whole
    PutOption(interface, kInterfaceName, name.toUtf8());
    PutEndOfOptions(interface);
    PutBlock(m_bytes, kInterfaceDescription, interface); // time stamps in microseconds
}

void PcapngWriter::AddPacket(
    qint64 microseconds, const QByteArray& data, quint32 flags, const QString& comment)
{
    QByteArray packet;
    Put32(packet, 0); // the one interface
    Put32(packet, quint32(quint64(microseconds) >> 32));
    Put32(packet, quint32(quint64(microseconds)));
    Put32(packet, quint32(data.size())); // captured
    Put32(packet, quint32(data.size())); // on the link
    packet += data;
    PadTo32Bits(packet);
    if (flags != 0)
        PutOption(packet, kFlags, Le32(flags));
    if (!comment.isEmpty())
        PutOption(packet, kComment, comment.toUtf8());
    if (flags != 0 || !comment.isEmpty())
        PutEndOfOptions(packet);
    PutBlock(m_bytes, kEnhancedPacket, packet);
}

} // namespace capture
