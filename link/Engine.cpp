#include "link/Engine.h"

#include "link/Timers.h"

#include <algorithm>
#include <cmath>

namespace siglink {

namespace {

const char* const kTimerNames[] = { "T1", "T2", "T3", "T4", "T5", "T6", "T7" };

// The Figures' state names, in the order of the enums.
const char16_t* const kLscNames[] = { u"POWER OFF", u"OUT OF SERVICE", u"INITIAL ALIGNMENT",
    u"ALIGNED READY", u"ALIGNED NOT READY", u"IN SERVICE", u"PROCESSOR OUTAGE" };
const char16_t* const kIacNames[] = { u"IDLE", u"NOT ALIGNED", u"ALIGNED", u"PROVING" };
const char16_t* const kPocNames[]
    = { u"IDLE", u"LOCAL PROCESSOR OUTAGE", u"REMOTE PROCESSOR OUTAGE", u"BOTH PROCESSORS OUT" };

// A unit as the trace shows it.
TraceEvent UnitEvent(const char* ev, const Unit& unit)
{
    TraceEvent e;
    e.ev = QString::fromLatin1(ev);
    e.unit = KindName(unit.kind);
    e.bsn = unit.bsn;
    e.bib = unit.bib;
    e.fsn = unit.fsn;
    e.fib = unit.fib;
    e.li = unit.li();
    if (unit.kind == Kind::Lssu)
        e.sf = StatusName(unit.status);
    if (unit.kind == Kind::Msu) {
        e.sio = unit.sio;
        e.sif = unit.sif;
    }
    return e;
}

int Mod(int n)
{
    return n & 0x7f;
}

} // namespace

QString BlockName(Block block)
{
    static const char* const names[]
        = { "LSC", "IAC", "TXC", "RC", "DAEDT", "DAEDR", "AERM", "SUERM", "CC", "POC" };
    return QString::fromLatin1(names[int(block)]);
}

Point::Point(char sp, PointHost& host, quint64 seed)
    : m_sp(sp)
    , m_host(host)
    , m_random(seed)
{
    m_deadline.fill(kNever);
    SetRate(64000);
}

void Point::SetRate(int rate)
{
    m_rate = rate;
    const auto value
        = [rate](const char* name) { return FindTimer(QString::fromLatin1(name), rate)->initial; };
    m_par.T1 = value("T1");
    m_par.T2 = value("T2");
    m_par.T3 = value("T3");
    m_par.T4 = value("T4");
    m_par.T4e = value("T4e");
    m_par.T5 = value("T5");
    m_par.T6 = value("T6");
    m_par.T7 = value("T7");
}

// --- the trace ---

void Point::Emit(TraceEvent& e)
{
    e.t = ToMs(m_host.now());
    e.sp = m_sp;
    m_host.Emit(e);
}

void Point::StateEvent(Block block)
{
    if (!m_host.tracing())
        return;
    TraceEvent e;
    e.ev = QStringLiteral("state");
    e.block = BlockName(block);
    e.state = state(block);
    Emit(e);
}

void Point::Indication(const QString& ind, const QString& cause)
{
    if (!m_host.tracing())
        return;
    TraceEvent e;
    e.ev = QStringLiteral("l3");
    e.ind = ind;
    e.cause = cause;
    Emit(e);
}

void Point::TimerEvent(Timer timer, const char* what)
{
    if (timer > T7 || !m_host.tracing())
        return;
    TraceEvent e;
    e.ev = QStringLiteral("timer");
    e.name = QString::fromLatin1(kTimerNames[timer]);
    e.what = QString::fromLatin1(what);
    Emit(e);
}

void Point::SetLsc(LscState s)
{
    if (m_lsc == s)
        return;
    m_lsc = s;
    StateEvent(Block::LSC);
}

void Point::SetIac(IacState s)
{
    if (m_iac == s)
        return;
    m_iac = s;
    StateEvent(Block::IAC);
}

void Point::SetPoc(PocState s)
{
    if (m_poc == s)
        return;
    m_poc = s;
    StateEvent(Block::POC);
}

QString Point::state(Block block) const
{
    const auto two
        = [](bool on, const char16_t* onName) { return QString::fromUtf16(on ? onName : u"IDLE"); };
    switch (block) {
    case Block::LSC:
        return QString::fromUtf16(kLscNames[int(m_lsc)]);
    case Block::IAC:
        return QString::fromUtf16(kIacNames[int(m_iac)]);
    case Block::TXC:
        return two(m_txc, u"IN SERVICE");
    case Block::RC:
        return two(m_rc, u"IN SERVICE");
    case Block::DAEDT:
        return two(m_daedt, u"IN SERVICE");
    case Block::DAEDR:
        return m_daedr ? QString::fromUtf16(m_octetCounting ? u"OCTET COUNTING" : u"IN SERVICE")
                       : QStringLiteral("IDLE");
    case Block::AERM:
        return two(m_aerm, u"MONITORING");
    case Block::SUERM:
        return two(m_suerm, u"IN SERVICE");
    case Block::CC:
        return two(m_cc, u"LEVEL 2 CONGESTION");
    case Block::POC:
        return QString::fromUtf16(kPocNames[int(m_poc)]);
    }
    return {};
}

// --- timers ---

void Point::Start(Timer timer, double ms)
{
    m_deadline[timer] = m_host.now() + std::max<Ticks>(1, ToTicks(ms));
    TimerEvent(timer, "start");
    Recompute();
}

void Point::Stop(Timer timer)
{
    if (!Running(timer))
        return;
    m_deadline[timer] = kNever;
    TimerEvent(timer, "stop");
    Recompute();
}

void Point::Recompute()
{
    m_next = *std::min_element(m_deadline.begin(), m_deadline.end());
}

void Point::Expire()
{
    const Ticks now = m_host.now();
    for (int t = 0; t < kTimerCount; ++t) {
        if (m_deadline[std::size_t(t)] <= now) {
            m_deadline[std::size_t(t)] = kNever;
            Recompute();
            TimerEvent(Timer(t), "expiry");
            Due(Timer(t));
        }
    }
}

void Point::Due(Timer timer)
{
    switch (timer) {
    case T1:
        LinkFailure(QStringLiteral("T1 expiry"));
        break;
    case T2:
        T2Expiry();
        break;
    case T3:
        T3Expiry();
        break;
    case T4:
        T4Expiry();
        break;
    case T5:
        // CC: one more SIB while congested.
        if (m_cc) {
            m_sibDue = true;
            Start(T5, m_par.T5);
        }
        break;
    case T6:
        LinkFailure(QStringLiteral("T6 expiry"));
        break;
    case T7:
        LinkFailure(QStringLiteral("T7 expiry"));
        break;
    case OctetTick:
        if (m_octetCounting && m_ownOctetCounting) {
            m_deadline[OctetTick] = m_host.now() + BitTicks(m_rate) * 8 * kOctetCountingN;
            Recompute();
            OctetsCounted();
        }
        break;
    case TrafficTick:
        if (m_trafficLoad > 0) {
            if (m_lsc == LscState::InService && m_poc == PocState::Idle) {
                QByteArray sif(m_trafficOctets, '\0');
                for (int i = 0; i < 4; ++i)
                    sif[i] = char(m_trafficNumber >> (24 - 8 * i));
                for (int i = 4; i < m_trafficOctets; ++i)
                    sif[i] = char(i);
                ++m_trafficNumber;
                ++m_count.trafficSent;
                NewMsu(kTrafficSio, sif);
            }
            // Poisson arrivals: MSUs of this length filling `load` of the link.
            const double unitMs = (m_trafficOctets + 6 + 1) * 8.0 * 1000.0 / m_rate;
            std::exponential_distribution<double> gap(m_trafficLoad / unitMs);
            m_deadline[TrafficTick] = m_host.now() + std::max<Ticks>(1, ToTicks(gap(m_random)));
            Recompute();
        }
        break;
    case kTimerCount:
        break;
    }
}

QList<TimerStatus> Point::timers() const
{
    QList<TimerStatus> list;
    for (int t = T1; t <= T7; ++t) {
        if (m_deadline[std::size_t(t)] != kNever)
            list.append({ QString::fromLatin1(kTimerNames[t]),
                ToMs(m_deadline[std::size_t(t)] - m_host.now()) });
    }
    return list;
}

QList<BufferRow> Point::retransmissionBuffer() const
{
    QList<BufferRow> rows;
    for (const Stored& s : m_rtb)
        rows.append({ s.fsn, s.sio, s.sif, s.transmissions });
    return rows;
}

Counters Point::counters() const
{
    Counters c = m_count;
    c.suerm = m_cs;
    c.aerm = m_ca;
    c.provingAttempts = m_cp;
    c.transmitBuffer = int(m_tb.size());
    c.retransmissionBuffer = int(m_rtb.size());
    return c;
}

// --- level 3's commands ---

QString Point::Command(const QString& command, const QStringList& args, int rate)
{
    if (const QString reason = CheckCommand(m_sp == 'A' ? Where::A : Where::B, command, args, rate);
        !reason.isEmpty())
        return reason;
    Apply(command, args);
    return {};
}

void Point::Apply(const QString& command, const QStringList& args)
{
    if (command == u"power-on")
        PowerOn();
    else if (command == u"start")
        StartLink();
    else if (command == u"stop")
        StopLink();
    else if (command == u"emergency") {
        m_emergency = true;
        if (m_iac == IacState::Aligned)
            SendStatus(Status::SIE);
        if (m_iac == IacState::Proving && !m_emergencyProving) {
            // Proving goes on with the emergency period and threshold.
            SendStatus(Status::SIE);
            m_emergencyProving = true;
            Stop(T4);
            StartProving();
        }
    } else if (command == u"emergency-ceases")
        m_emergency = false;
    else if (command == u"local-processor-outage")
        LocalProcessorOutage();
    else if (command == u"local-processor-recovered")
        LocalProcessorRecovered();
    else if (command == u"flush-buffers")
        FlushBuffers();
    else if (command == u"congestion-onset")
        CongestionOnset();
    else if (command == u"congestion-abates")
        CongestionAbates();
    else if (command == u"msu")
        NewMsu(quint8(QByteArray::fromHex(args[0].toLatin1())[0]),
            QByteArray::fromHex(args[1].toLatin1()));
    else if (command == u"traffic") {
        m_trafficLoad = args[0].toDouble();
        m_trafficOctets = args[1].toInt();
        m_deadline[TrafficTick] = kNever;
        Recompute();
        if (m_trafficLoad > 0)
            Due(TrafficTick); // draws the first arrival (none is sent now: its time is drawn)
    } else if (command == u"set") {
        const QString& name = args[0];
        const QString& value = args[1];
        if (name == u"method")
            m_par.method = value == u"pcr" ? Method::Pcr : Method::Basic;
        else if (name == u"T1")
            m_par.T1 = value.toDouble();
        else if (name == u"T2")
            m_par.T2 = value.toDouble();
        else if (name == u"T3")
            m_par.T3 = value.toDouble();
        else if (name == u"T4")
            m_par.T4 = value.toDouble();
        else if (name == u"T4e")
            m_par.T4e = value.toDouble();
        else if (name == u"T5")
            m_par.T5 = value.toDouble();
        else if (name == u"T6")
            m_par.T6 = value.toDouble();
        else if (name == u"T7")
            m_par.T7 = value.toDouble();
        else if (name == u"N1")
            m_par.N1 = value.toInt();
        else if (name == u"N2")
            m_par.N2 = value.toInt();
        else if (name == u"Ti")
            m_par.Ti = value.toInt();
        else if (name == u"Te")
            m_par.Te = value.toInt();
        else if (name == u"M")
            m_par.M = value.toInt();
    }
}

// --- LSC (Figure 8) ---

void Point::PowerOn()
{
    if (m_lsc != LscState::PowerOff)
        return;
    m_txc = m_daedt = true;
    StateEvent(Block::TXC);
    StateEvent(Block::DAEDT);
    SendStatus(Status::SIOS);
    m_ti = m_par.Ti;
    m_localPo = false;
    m_emergency = false;
    SetLsc(LscState::OutOfService);
    m_host.TransmitterOn(m_sp);
}

void Point::ResetSequence()
{
    m_tb.clear();
    m_rtb.clear();
    m_rtbOctets = 0;
    m_fsnLast = 127;
    m_fib = 1;
    m_retransmitting = m_forced = false;
    m_retransmitIndex = m_forcedIndex = m_cyclicIndex = 0;
    m_fsnAccepted = m_bsnSend = 127;
    m_bib = 1;
    m_nackOutstanding = false;
    m_bsnHistory = m_fibHistory = 0;
    m_remoteBusy = false;
    m_sibDue = false;
}

void Point::StartLink()
{
    if (m_lsc != LscState::OutOfService)
        return;
    ResetSequence();
    SetBlock(m_rc, true, Block::RC);
    if (!m_daedr) {
        m_daedr = true;
        StateEvent(Block::DAEDR);
        m_host.ReceiverStarted(m_sp);
    }
    SetLsc(LscState::InitialAlignment);
    IacStart();
}

// Out of service, as after a stop or a failure: every block but TXC and DAEDT at rest.
void Point::StopLink()
{
    if (m_lsc == LscState::PowerOff || m_lsc == LscState::OutOfService)
        return;
    IacStop();
    AermStop();
    SuermStop();
    for (Timer t : { T1, T5, T6, T7 })
        Stop(t);
    SetBlock(m_cc, false, Block::CC);
    SetBlock(m_rc, false, Block::RC);
    m_daedr = false;
    m_octetCounting = false;
    m_deadline[OctetTick] = kNever;
    Recompute();
    StateEvent(Block::DAEDR);
    SetPoc(PocState::Idle);
    m_reportedInService = false;
    m_emergency = false;
    SendStatus(Status::SIOS);
    SetLsc(LscState::OutOfService);
}

void Point::LinkFailure(const QString& cause)
{
    if (m_lsc == LscState::PowerOff || m_lsc == LscState::OutOfService)
        return;
    ++m_count.linkFailures;
    StopLink();
    Indication(QStringLiteral("out of service"), cause);
}

void Point::AlignmentComplete()
{
    if (m_lsc != LscState::InitialAlignment)
        return;
    SuermStart();
    Start(T1, m_par.T1);
    if (m_localPo) {
        SendStatus(Status::SIPO);
        SetLsc(LscState::AlignedNotReady);
    } else {
        SendFisuMsu();
        SetLsc(LscState::AlignedReady);
    }
}

void Point::AlignmentNotPossible()
{
    if (m_lsc != LscState::InitialAlignment)
        return;
    ++m_count.linkFailures;
    StopLink();
    Indication(QStringLiteral("out of service"), QStringLiteral("alignment not possible"));
}

void Point::EnterInService()
{
    Stop(T1);
    if (m_localPo) {
        SetPoc(PocState::LocalProcessorOutage);
        SetLsc(LscState::ProcessorOutage);
        return;
    }
    ++m_count.inService;
    m_reportedInService = true;
    SetLsc(LscState::InService);
    Indication(QStringLiteral("in service"));
}

void Point::LocalProcessorOutage()
{
    switch (m_lsc) {
    case LscState::PowerOff:
        return;
    case LscState::OutOfService:
    case LscState::InitialAlignment:
        m_localPo = true;
        return;
    case LscState::AlignedReady:
        m_localPo = true;
        SendStatus(Status::SIPO);
        SetLsc(LscState::AlignedNotReady);
        return;
    case LscState::AlignedNotReady:
        return;
    case LscState::InService:
        m_localPo = true;
        SendStatus(Status::SIPO);
        SetPoc(PocState::LocalProcessorOutage);
        SetLsc(LscState::ProcessorOutage);
        return;
    case LscState::ProcessorOutage:
        if (m_poc == PocState::RemoteProcessorOutage)
            SetPoc(PocState::BothProcessorsOut);
        m_localPo = true;
        SendStatus(Status::SIPO);
        return;
    }
}

void Point::LocalProcessorRecovered()
{
    if (!m_localPo)
        return;
    m_localPo = false;
    switch (m_lsc) {
    case LscState::AlignedNotReady:
        SendFisuMsu();
        SetLsc(LscState::AlignedReady);
        return;
    case LscState::ProcessorOutage:
        SendFisuMsu();
        if (m_poc == PocState::BothProcessorsOut) {
            SetPoc(PocState::RemoteProcessorOutage);
            return;
        }
        SetPoc(PocState::Idle);
        if (!m_reportedInService) {
            EnterInService();
            return;
        }
        SetLsc(LscState::InService);
        if (!m_rtb.empty() && !m_remoteBusy)
            Start(T7, m_par.T7);
        return;
    default:
        return;
    }
}

void Point::RemoteProcessorOutage()
{
    if (m_lsc == LscState::AlignedReady || m_lsc == LscState::AlignedNotReady)
        Stop(T1);
    switch (m_poc) {
    case PocState::Idle:
        SetPoc(m_localPo ? PocState::BothProcessorsOut : PocState::RemoteProcessorOutage);
        break;
    case PocState::LocalProcessorOutage:
        SetPoc(PocState::BothProcessorsOut);
        break;
    default:
        return; // told already
    }
    Stop(T7); // the far end acknowledges nothing while its level 3 is out
    if (!m_localPo)
        SendFisuMsu();
    SetLsc(LscState::ProcessorOutage);
    Indication(QStringLiteral("remote processor outage"));
}

void Point::RemoteProcessorRecovered()
{
    if (m_poc == PocState::BothProcessorsOut) {
        SetPoc(PocState::LocalProcessorOutage);
        Indication(QStringLiteral("remote processor recovered"));
        return;
    }
    if (m_poc != PocState::RemoteProcessorOutage)
        return;
    SetPoc(PocState::Idle);
    Indication(QStringLiteral("remote processor recovered"));
    if (!m_reportedInService) {
        EnterInService();
        return;
    }
    SetLsc(LscState::InService);
    if (!m_rtb.empty() && !m_remoteBusy)
        Start(T7, m_par.T7);
}

void Point::FlushBuffers()
{
    // What waits and what is unacknowledged is dropped; numbering goes on from the last
    // acknowledged unit, so the far end sees no gap.
    m_tb.clear();
    m_fsnLast = Mod(m_fsnLast - int(m_rtb.size()));
    m_rtb.clear();
    m_rtbOctets = 0;
    m_retransmitting = m_forced = false;
    m_retransmitIndex = m_forcedIndex = m_cyclicIndex = 0;
    Stop(T7);
}

// --- CC: congestion control ---

void Point::CongestionOnset()
{
    if (m_cc || (m_lsc != LscState::InService && m_lsc != LscState::ProcessorOutage))
        return;
    SetBlock(m_cc, true, Block::CC);
    m_sibDue = true;
    Start(T5, m_par.T5);
}

void Point::CongestionAbates()
{
    if (!m_cc)
        return;
    SetBlock(m_cc, false, Block::CC);
    Stop(T5);
    m_sibDue = false;
    m_bsnSend = m_fsnAccepted; // the withheld acknowledgements go out
}

// --- IAC (Figure 9) ---

void Point::IacStart()
{
    m_cp = 0;
    m_emergencyProving = m_emergency;
    SendStatus(Status::SIO);
    Start(T2, m_par.T2);
    SetIac(IacState::NotAligned);
}

void Point::IacStop()
{
    for (Timer t : { T2, T3, T4 })
        Stop(t);
    AermStop();
    SetIac(IacState::Idle);
}

void Point::IacReceived(Status status)
{
    switch (m_iac) {
    case IacState::Idle:
        return;
    case IacState::NotAligned:
        if (status == Status::SIO || status == Status::SIN || status == Status::SIE) {
            Stop(T2);
            m_emergencyProving = m_emergency || status == Status::SIE;
            SendStatus(m_emergency ? Status::SIE : Status::SIN);
            Start(T3, m_par.T3);
            SetIac(IacState::Aligned);
        }
        return;
    case IacState::Aligned:
        if (status == Status::SIN || status == Status::SIE) {
            Stop(T3);
            m_emergencyProving = m_emergency || status == Status::SIE;
            StartProving();
            SetIac(IacState::Proving);
        } else if (status == Status::SIOS) {
            AlignmentNotPossible();
        }
        return;
    case IacState::Proving:
        if (status == Status::SIO) {
            // The far end went back to not aligned: so does proving.
            Stop(T4);
            AermStop();
            Start(T3, m_par.T3);
            SetIac(IacState::Aligned);
        } else if (status == Status::SIOS) {
            AlignmentNotPossible();
        } else if (status == Status::SIE && !m_emergencyProving) {
            m_emergencyProving = true;
            Stop(T4);
            StartProving();
        }
        return;
    }
}

void Point::StartProving()
{
    m_ti = m_emergencyProving ? m_par.Te : m_par.Ti;
    m_furtherProving = false;
    AermStart();
    Start(T4, m_emergencyProving ? m_par.T4e : m_par.T4);
}

void Point::AbortProving()
{
    if (m_iac != IacState::Proving)
        return;
    ++m_cp;
    if (m_cp >= m_par.M) {
        AlignmentNotPossible();
        return;
    }
    // Proving starts again when this period ends (Figure 9: further proving).
    m_furtherProving = true;
    AermStop();
}

void Point::T2Expiry()
{
    if (m_iac == IacState::NotAligned)
        AlignmentNotPossible();
}

void Point::T3Expiry()
{
    if (m_iac == IacState::Aligned)
        AlignmentNotPossible();
}

void Point::T4Expiry()
{
    if (m_iac != IacState::Proving)
        return;
    if (m_furtherProving) {
        StartProving();
        return;
    }
    AermStop();
    SetIac(IacState::Idle);
    AlignmentComplete();
}

// --- AERM and SUERM ---

void Point::SetBlock(bool& on, bool value, Block block)
{
    if (on == value)
        return;
    on = value;
    StateEvent(block);
}

void Point::AermStart()
{
    m_ca = 0;
    SetBlock(m_aerm, true, Block::AERM);
}

void Point::AermStop()
{
    SetBlock(m_aerm, false, Block::AERM);
}

void Point::SuermStart()
{
    m_cs = 0;
    m_su = 0;
    SetBlock(m_suerm, true, Block::SUERM);
}

void Point::SuermStop()
{
    SetBlock(m_suerm, false, Block::SUERM);
}

// Cs goes down by one every D = 256 units, errored or not.
void Point::SuermGood(int units)
{
    if (!m_suerm)
        return;
    m_su += units;
    while (m_su >= 256) {
        m_su -= 256;
        if (m_cs > 0)
            --m_cs;
    }
}

void Point::ErrorCounted()
{
    // Proving is aborted when Ca exceeds Ti (Ti errors are borne, as Q.781's test at the
    // threshold expects); the link fails when Cs reaches T.
    if (m_aerm) {
        if (++m_ca > m_ti) {
            m_ca = 0;
            AbortProving();
        }
    }
    if (m_suerm) {
        ++m_cs;
        if (m_cs >= 64) {
            m_cs = 0;
            LinkFailure(QStringLiteral("SUERM"));
        }
    }
}

// --- DAEDR ---

void Point::Received(const Unit& unit)
{
    if (!m_daedr)
        return;
    ++m_count.unitsReceived;
    if (m_octetCounting) {
        m_octetCounting = false;
        m_deadline[OctetTick] = kNever;
        Recompute();
        StateEvent(Block::DAEDR);
    }
    if (m_host.tracing()) {
        TraceEvent e = UnitEvent("rx", unit);
        Emit(e);
    }
    SuermGood(1);
    if (!m_rc)
        return;
    if (unit.kind == Kind::Lssu)
        ReceiveLssu(unit);
    else
        ReceiveFisuMsu(unit);
}

void Point::ReceivedInError(const Unit* asSent)
{
    if (!m_daedr)
        return;
    ++m_count.unitsReceived;
    ++m_count.unitsErrored;
    if (m_host.tracing()) {
        TraceEvent e;
        if (asSent)
            e = UnitEvent("rx", *asSent);
        e.ev = QStringLiteral("rx");
        e.error = true;
        Emit(e);
    }
    if (m_octetCounting)
        return; // octet counting counts for itself
    SuermGood(1);
    ErrorCounted();
}

void Point::LineLost()
{
    if (!m_daedr || m_octetCounting)
        return;
    m_octetCounting = true;
    ++m_count.octetCountingEntries;
    StateEvent(Block::DAEDR);
    if (m_ownOctetCounting) {
        m_deadline[OctetTick] = m_host.now() + BitTicks(m_rate) * 8 * kOctetCountingN;
        Recompute();
    }
}

void Point::OctetsCounted()
{
    if (!m_daedr)
        return;
    SuermGood(1);
    ErrorCounted();
}

// --- RC ---

void Point::ReceiveLssu(const Unit& unit)
{
    const Status s = unit.status;
    if (s == Status::SIB) {
        if (m_lsc == LscState::InService || m_lsc == LscState::ProcessorOutage)
            RemoteBusy();
        return;
    }
    switch (m_lsc) {
    case LscState::InitialAlignment:
        IacReceived(s);
        return;
    case LscState::AlignedReady:
    case LscState::AlignedNotReady:
        if (s == Status::SIO || s == Status::SIOS)
            LinkFailure(QStringLiteral("received %1").arg(StatusName(s)));
        else if (s == Status::SIPO)
            RemoteProcessorOutage();
        return; // SIN, SIE: the far end is still proving
    case LscState::InService:
    case LscState::ProcessorOutage:
        if (s == Status::SIPO)
            RemoteProcessorOutage();
        else
            LinkFailure(QStringLiteral("received %1").arg(StatusName(s)));
        return;
    default:
        return;
    }
}

bool Point::TwoOfThree(quint8& history, bool abnormal)
{
    history = quint8(((history << 1) | (abnormal ? 1 : 0)) & 0x7);
    return (history & 1) + ((history >> 1) & 1) + ((history >> 2) & 1) >= 2;
}

void Point::ReceiveFisuMsu(const Unit& unit)
{
    switch (m_lsc) {
    case LscState::AlignedReady:
    case LscState::AlignedNotReady:
        EnterInService();
        break;
    case LscState::InService:
        break;
    case LscState::ProcessorOutage:
        if (m_poc == PocState::RemoteProcessorOutage || m_poc == PocState::BothProcessorsOut)
            RemoteProcessorRecovered();
        break;
    default:
        return;
    }
    if (!AcknowledgeBsn(unit))
        return;
    const bool basic = m_par.method == Method::Basic;
    if (basic && unit.bib != m_fib) {
        // A negative acknowledgement: retransmit from BSN + 1, with the FIB inverted.
        m_fib = unit.bib;
        if (!m_rtb.empty()) {
            m_retransmitting = true;
            m_retransmitIndex = 0;
        }
    }
    const bool rejecting
        = m_poc == PocState::LocalProcessorOutage || m_poc == PocState::BothProcessorsOut;
    if (basic) {
        if (unit.fib != m_bib) {
            if (m_nackOutstanding)
                return; // units sent before the retransmission began
            if (TwoOfThree(m_fibHistory, true))
                LinkFailure(QStringLiteral("abnormal FIB"));
            return;
        }
        TwoOfThree(m_fibHistory, false);
        m_nackOutstanding = false;
    }
    const int accepted = m_fsnAccepted;
    if (unit.kind == Kind::Fisu) {
        if (basic && unit.fsn != accepted && Mod(accepted - m_bsnSend) == 0
            && Mod(unit.fsn - accepted) < 64 && !rejecting) {
            // The far end sent MSUs this side never saw.
            m_bib ^= 1;
            m_nackOutstanding = true;
            ++m_count.negativeAcks;
        }
        return;
    }
    if (rejecting) {
        ++m_count.msuDiscarded;
        return;
    }
    if (unit.fsn == Mod(accepted + 1)) {
        m_fsnAccepted = unit.fsn;
        if (!m_cc)
            m_bsnSend = m_fsnAccepted;
        DeliverMsu(unit);
        return;
    }
    ++m_count.msuDiscarded;
    // Not the next: a repeat of one accepted (the last, or one not yet acknowledged while
    // congested), or out of sequence, which the basic method answers at once (Q.703 5.2.2).
    const bool repeat = Mod(accepted - unit.fsn) <= Mod(accepted - m_bsnSend);
    if (basic && !repeat && !m_nackOutstanding) {
        m_bib ^= 1;
        m_nackOutstanding = true;
        ++m_count.negativeAcks;
    }
}

bool Point::AcknowledgeBsn(const Unit& unit)
{
    // The last acknowledged FSN is just before the oldest unit kept.
    const int acked = Mod(m_fsnLast - int(m_rtb.size()));
    const int d = Mod(unit.bsn - acked);
    const bool abnormal = d > int(m_rtb.size());
    if (TwoOfThree(m_bsnHistory, abnormal)) {
        LinkFailure(QStringLiteral("abnormal BSN"));
        return false;
    }
    if (abnormal)
        return false;
    for (int i = 0; i < d; ++i) {
        m_rtbOctets -= int(m_rtb.front().sif.size()) + 1;
        m_rtb.pop_front();
    }
    const auto shift = [d](std::size_t& index) { index = index > std::size_t(d) ? index - d : 0; };
    shift(m_retransmitIndex);
    shift(m_forcedIndex);
    shift(m_cyclicIndex);
    if (m_retransmitting && m_retransmitIndex >= m_rtb.size())
        m_retransmitting = false;
    if (d > 0) {
        if (m_remoteBusy)
            RemoteBusyEnds();
        if (m_rtb.empty())
            Stop(T7);
        else if (m_poc == PocState::Idle || m_poc == PocState::LocalProcessorOutage)
            Start(T7, m_par.T7);
    } else if (m_remoteBusy && m_rtb.empty() && m_host.now() - m_lastSib > 2 * ToTicks(m_par.T5)) {
        RemoteBusyEnds(); // nothing to acknowledge, and the SIBs have stopped
    }
    if (m_forced && !PcrLimit() && m_forcedIndex >= m_rtb.size())
        m_forced = false;
    return true;
}

void Point::DeliverMsu(const Unit& unit)
{
    ++m_count.msuAccepted;
    if (unit.sio == kTrafficSio && unit.sif.size() >= 4) {
        quint32 n = 0;
        for (int i = 0; i < 4; ++i)
            n = (n << 8) | quint8(unit.sif[i]);
        ++m_count.trafficReceived;
        if (n < m_trafficExpected)
            ++m_count.trafficRepeated;
        else if (n > m_trafficExpected)
            ++m_count.trafficOutOfOrder;
        m_trafficExpected = std::max(m_trafficExpected, n + 1);
    }
    if (m_host.tracing()) {
        TraceEvent e;
        e.ev = QStringLiteral("l3");
        e.ind = QStringLiteral("msu");
        e.sio = unit.sio;
        e.sif = unit.sif;
        Emit(e);
    }
}

void Point::RemoteBusy()
{
    m_lastSib = m_host.now();
    if (m_remoteBusy)
        return;
    m_remoteBusy = true;
    Stop(T7);
    Start(T6, m_par.T6);
    Indication(QStringLiteral("congested"));
}

void Point::RemoteBusyEnds()
{
    m_remoteBusy = false;
    Stop(T6);
    Indication(QStringLiteral("congestion ceased"));
}

// --- TXC ---

void Point::SendStatus(Status status)
{
    m_sendingStatus = true;
    m_status = status;
}

void Point::SendFisuMsu()
{
    m_sendingStatus = false;
}

void Point::NewMsu(quint8 sio, const QByteArray& sif)
{
    m_tb.push_back({ sio, sif });
}

bool Point::PcrLimit() const
{
    return int(m_rtb.size()) >= m_par.N1 || m_rtbOctets >= m_par.N2;
}

Unit Point::Fill(Kind kind) const
{
    Unit u;
    u.kind = kind;
    u.bsn = quint8(m_bsnSend);
    u.bib = quint8(m_par.method == Method::Pcr ? 1 : m_bib);
    u.fsn = quint8(m_fsnLast);
    u.fib = quint8(m_par.method == Method::Pcr ? 1 : m_fib);
    u.status = m_status;
    return u;
}

Unit Point::FromBuffer(Stored& stored)
{
    Unit u = Fill(Kind::Msu);
    u.fsn = quint8(stored.fsn);
    u.sio = stored.sio;
    u.sif = stored.sif;
    if (stored.transmissions++ > 0)
        ++m_count.msuRetransmitted;
    ++m_count.msuSent;
    return u;
}

Unit Point::NextUnit()
{
    if (m_sibDue) {
        m_sibDue = false;
        Unit u = Fill(Kind::Lssu);
        u.status = Status::SIB;
        ++m_count.lssuSent;
        return u;
    }
    if (m_sendingStatus) {
        ++m_count.lssuSent;
        return Fill(Kind::Lssu);
    }
    const bool mayNew = m_lsc == LscState::InService && m_poc == PocState::Idle;
    if (m_par.method == Method::Basic) {
        if (m_retransmitting && m_retransmitIndex < m_rtb.size()) {
            Unit u = FromBuffer(m_rtb[m_retransmitIndex++]);
            if (m_retransmitIndex >= m_rtb.size())
                m_retransmitting = false;
            return u;
        }
        m_retransmitting = false;
        if (mayNew && !m_tb.empty() && m_rtb.size() < 127) {
            m_fsnLast = Mod(m_fsnLast + 1);
            m_rtb.push_back({ m_fsnLast, m_tb.front().sio, m_tb.front().sif, 0 });
            m_rtbOctets += int(m_tb.front().sif.size()) + 1;
            m_tb.pop_front();
            if (!Running(T7) && !m_remoteBusy)
                Start(T7, m_par.T7);
            return FromBuffer(m_rtb.back());
        }
    } else {
        if (m_forced) {
            if (m_forcedIndex < m_rtb.size()) {
                Unit u = FromBuffer(m_rtb[m_forcedIndex++]);
                if (m_forcedIndex >= m_rtb.size()) {
                    // The cycle ends; another one if the buffer is still at its limit.
                    m_forcedIndex = 0;
                    m_forced = PcrLimit();
                }
                return u;
            }
            m_forced = false;
            m_forcedIndex = 0;
        }
        if (mayNew && !m_tb.empty() && !PcrLimit() && m_rtb.size() < 127) {
            m_fsnLast = Mod(m_fsnLast + 1);
            m_rtb.push_back({ m_fsnLast, m_tb.front().sio, m_tb.front().sif, 0 });
            m_rtbOctets += int(m_tb.front().sif.size()) + 1;
            m_tb.pop_front();
            if (!Running(T7) && !m_remoteBusy)
                Start(T7, m_par.T7);
            if (PcrLimit()) {
                m_forced = true;
                m_forcedIndex = 0;
                ++m_count.forcedRetransmissions;
            }
            return FromBuffer(m_rtb.back());
        }
        if (!m_rtb.empty() && m_lsc == LscState::InService) {
            // Cyclic retransmission of what is not yet acknowledged, oldest first.
            if (m_cyclicIndex >= m_rtb.size())
                m_cyclicIndex = 0;
            return FromBuffer(m_rtb[m_cyclicIndex++]);
        }
    }
    ++m_count.fisuSent;
    return Fill(Kind::Fisu);
}

void Point::UnitSent(const Unit& unit)
{
    if (!m_host.tracing())
        return;
    TraceEvent e = UnitEvent("tx", unit);
    Emit(e);
}

// --- the simulated data link ---

Engine::Engine(quint64 seed)
    : m_a('A', *this, seed * 2 + 1)
    , m_b('B', *this, seed * 2 + 2)
    , m_random(seed)
{
}

int Engine::Subscribe(Simulation::Listener listener)
{
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void Engine::Unsubscribe(int id)
{
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void Engine::Emit(const TraceEvent& event)
{
    for (const auto& l : m_listeners)
        l.second(event);
}

void Engine::TransmitterOn(char sp)
{
    const int from = sp == 'A' ? 0 : 1;
    if (m_txEnd[from] == kNever)
        m_txEnd[from] = m_now; // the first unit starts now
}

void Engine::ReceiverStarted(char sp)
{
    // A far end that sends nothing (not powered on, the link broken) gives no flags.
    const int from = sp == 'A' ? 1 : 0;
    Point& far = from == 0 ? m_a : m_b;
    if (!far.powered() || m_link.broken)
        point(sp == 'A' ? Side::A : Side::B).LineLost();
}

void Engine::Load(const Scenario& scenario)
{
    m_scenario = scenario;
    m_nextLine = 0;
    m_end = ToTicks(scenario.endMs());
    m_ended = false;
}

QString Engine::Command(Where where, const QString& command, const QStringList& args)
{
    if (where != Where::Link)
        return point(where == Where::A ? Side::A : Side::B).Command(command, args, m_link.rate);
    if (const QString reason = CheckCommand(where, command, args, m_link.rate); !reason.isEmpty())
        return reason;
    ScenarioLine line;
    line.where = where;
    line.command = command;
    line.args = args;
    ApplyLine(line);
    return {};
}

void Engine::DrawNextError(Direction& d)
{
    if (m_link.ber <= 0) {
        d.nextErrorBit = std::numeric_limits<qint64>::max();
        return;
    }
    // The gap to the next errored bit, geometric with the bit error rate.
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double gap = std::floor(std::log1p(-u(m_random)) / std::log1p(-m_link.ber));
    d.nextErrorBit = d.bitPosition + qint64(std::min(gap, 1e15));
}

void Engine::ApplyLine(const ScenarioLine& line)
{
    const QString& c = line.command;
    if (c == u"set") {
        m_link.rate = line.args[1].toInt();
        m_a.SetRate(m_link.rate);
        m_b.SetRate(m_link.rate);
    } else if (c == u"delay") {
        m_link.delayMs = line.args[0].toDouble();
    } else if (c == u"ber") {
        m_link.ber = line.args[0].toDouble();
        for (Direction& d : m_dir)
            DrawNextError(d);
    } else if (c == u"corrupt") {
        const int kinds[] = { int(Kind::Msu), int(Kind::Lssu), int(Kind::Fisu), 3 };
        const QStringList names
            = { QStringLiteral("msu"), QStringLiteral("lssu"), QStringLiteral("fisu") };
        const int k = int(names.indexOf(line.args[2]));
        m_dir[line.args[0] == u"A>B" ? 0 : 1].corruptNext = kinds[k < 0 ? 3 : k];
    } else if (c == u"burst") {
        m_dir[line.args[0] == u"A>B" ? 0 : 1].burstUntil = m_now + ToTicks(line.args[1].toDouble());
    } else if (c == u"break") {
        m_link.broken = true;
    } else if (c == u"restore") {
        m_link.broken = false;
    } else if (c == u"end") {
        m_end = std::min(m_end, m_now);
    }
}

void Engine::Transmit(int from)
{
    Point& p = from == 0 ? m_a : m_b;
    if (!p.powered()) {
        m_txEnd[from] = kNever;
        return;
    }
    Unit unit = p.NextUnit();
    p.UnitSent(unit);
    // The same FISU or LSSU again takes the same bits: no need to lay them out anew.
    int bits;
    if (m_lastValid[from] && unit.kind != Kind::Msu && m_lastUnit[from].kind == unit.kind
        && m_lastUnit[from].bsn == unit.bsn && m_lastUnit[from].bib == unit.bib
        && m_lastUnit[from].fsn == unit.fsn && m_lastUnit[from].fib == unit.fib
        && m_lastUnit[from].status == unit.status) {
        bits = m_lastBits[from];
    } else {
        bits = LineBits(WithFcs(UnitOctets(unit)));
        m_lastUnit[from] = unit;
        m_lastBits[from] = bits;
        m_lastValid[from] = unit.kind != Kind::Msu;
    }
    const Ticks duration = Ticks(bits) * BitTicks(m_link.rate);
    const Ticks endTime = m_now + duration;
    m_txEnd[from] = endTime;

    Direction& d = m_dir[from];
    InFlight f;
    f.arrival = std::max(d.lastArrival, endTime + ToTicks(m_link.delayMs));
    d.lastArrival = f.arrival;
    f.lost = m_link.broken || d.burstUntil > m_now;
    d.bitPosition += bits;
    if (d.nextErrorBit < d.bitPosition) {
        // An errored bit falls in this unit (more would not change it): the next is drawn from
        // the unit's end.
        f.errored = true;
        DrawNextError(d);
    }
    if (d.corruptNext >= 0 && (d.corruptNext == 3 || d.corruptNext == int(unit.kind))) {
        f.errored = true;
        d.corruptNext = -1;
    }
    f.unit = std::move(unit);
    d.flight.push_back(std::move(f));
}

void Engine::Arrive(int dir)
{
    Direction& d = m_dir[dir];
    InFlight f = std::move(d.flight.front());
    d.flight.pop_front();
    Point& to = dir == 0 ? m_b : m_a;
    if (f.lost)
        to.LineLost();
    else if (f.errored)
        to.ReceivedInError(&f.unit);
    else
        to.Received(f.unit);
}

Ticks Engine::nextEvent() const
{
    Ticks t = std::min({ m_txEnd[0], m_txEnd[1], m_a.nextDeadline(), m_b.nextDeadline() });
    for (const Direction& d : m_dir) {
        if (!d.flight.empty())
            t = std::min(t, d.flight.front().arrival);
    }
    if (m_nextLine < m_scenario.lines.size())
        t = std::min(t, ToTicks(m_scenario.lines[m_nextLine].timeMs));
    return t;
}

bool Engine::Step()
{
    if (m_ended)
        return false;
    const Ticks t = nextEvent();
    if (t >= m_end) {
        m_now = std::max(m_now, m_end == kNever ? m_now : m_end);
        m_ended = m_end != kNever;
        return false;
    }
    m_now = t;
    // At one instant: arrivals, then timers, then the scenario's lines, then the transmitters,
    // so that the unit that starts reflects everything that came before it.
    for (int dir = 0; dir < 2; ++dir) {
        if (!m_dir[dir].flight.empty() && m_dir[dir].flight.front().arrival == t) {
            Arrive(dir);
            return true;
        }
    }
    for (Point* p : { &m_a, &m_b }) {
        if (p->nextDeadline() == t) {
            p->Expire();
            return true;
        }
    }
    if (m_nextLine < m_scenario.lines.size() && ToTicks(m_scenario.lines[m_nextLine].timeMs) == t) {
        const ScenarioLine& line = m_scenario.lines[m_nextLine++];
        if (line.where == Where::Link)
            ApplyLine(line);
        else // checked when the scenario was read
            point(line.where == Where::A ? Side::A : Side::B).Apply(line.command, line.args);
        if (m_end <= m_now)
            m_ended = true;
        return true;
    }
    for (int from = 0; from < 2; ++from) {
        if (m_txEnd[from] == t) {
            Transmit(from);
            return true;
        }
    }
    return true;
}

void Engine::RunUntil(Ticks t)
{
    while (!m_ended && nextEvent() <= t && nextEvent() < m_end) {
        if (!Step())
            break;
    }
    if (!m_ended) {
        if (t >= m_end) {
            m_now = m_end;
            m_ended = true;
        } else {
            m_now = std::max(m_now, t);
        }
    }
}

} // namespace siglink
