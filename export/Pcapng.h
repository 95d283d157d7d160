#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <utility>

namespace capture {

// A capture file in the pcapng block layout: one section header, one interface, enhanced packet
// blocks. Written by us because libpcap's writer makes only the older pcap format, which holds
// neither comments nor the flags that mark a frame received with a bad check sum.
class PcapngWriter
{
public:
    // The section's comment says what the file shows, `application` names its maker, `name`
    // the link the frames were taken on.
    PcapngWriter(
        quint16 linkType, const QString& name, const QString& comment, const QString& application);

    // Flags of a packet (epb_flags).
    static constexpr quint32 kInbound = 1, kOutbound = 2, kCrcError = 1u << 24;

    // A packet at `microseconds` from the epoch; the comment is left out when empty.
    void AddPacket(
        qint64 microseconds, const QByteArray& data, quint32 flags, const QString& comment = {});

    const QByteArray& Bytes() const { return m_bytes; }
    // The bytes made since the last call, taken out: a long capture goes to its file as it grows.
    QByteArray TakeBytes() { return std::exchange(m_bytes, {}); }

private:
    QByteArray m_bytes;
};

} // namespace capture
