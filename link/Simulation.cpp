#include "link/Simulation.h"

#include "link/Engine.h"

#include <limits>

namespace siglink {

Simulation::Simulation(quint64 seed)
    : m_engine(std::make_unique<Engine>(seed))
{
}

Simulation::~Simulation() = default;

void Simulation::Load(const Scenario& scenario)
{
    m_engine->Load(scenario);
}

QString Simulation::Command(Where where, const QString& command, const QStringList& args)
{
    return m_engine->Command(where, command, args);
}

double Simulation::now() const
{
    return ToMs(m_engine->now());
}

double Simulation::nextEventTime() const
{
    const Ticks t = m_engine->nextEvent();
    return t == kNever ? std::numeric_limits<double>::infinity() : ToMs(t);
}

bool Simulation::Step()
{
    return m_engine->Step();
}

void Simulation::RunUntil(double ms)
{
    m_engine->RunUntil(ToTicks(ms));
}

void Simulation::Run()
{
    if (m_engine->end() == kNever)
        return; // no scenario: nothing says where to stop
    while (m_engine->Step()) { }
}

bool Simulation::ended() const
{
    return m_engine->ended();
}

double Simulation::endMs() const
{
    const Ticks t = m_engine->end();
    return t == kNever ? std::numeric_limits<double>::infinity() : ToMs(t);
}

int Simulation::Subscribe(Listener listener)
{
    return m_engine->Subscribe(std::move(listener));
}

void Simulation::Unsubscribe(int id)
{
    m_engine->Unsubscribe(id);
}

QString Simulation::state(Side side, Block block) const
{
    return m_engine->point(side).state(block);
}

QList<TimerStatus> Simulation::timers(Side side) const
{
    return m_engine->point(side).timers();
}

QList<BufferRow> Simulation::retransmissionBuffer(Side side) const
{
    return m_engine->point(side).retransmissionBuffer();
}

Counters Simulation::counters(Side side) const
{
    return m_engine->point(side).counters();
}

Parameters Simulation::parameters(Side side) const
{
    return m_engine->point(side).parameters();
}

LinkParameters Simulation::linkParameters() const
{
    return m_engine->linkParameters();
}

} // namespace siglink
