#pragma once

// What the bench's tests share: the engine's own trace of a scenario as ladder rows, and the
// comparison of the window's rows with them.

#include "link/Scenario.h"
#include "link/Simulation.h"
#include "link/Trace.h"
#include "stand/Ladder.h"
#include "stand/StandEngine.h"

#include <QTest>
#include <vector>

namespace standtest {

// The engine's folded trace of a scenario, reduced to what the ladder shows.
inline std::vector<stand::LadderRow> EngineRows(
    const QString& text, siglink::Simulation* states = nullptr)
{
    siglink::Scenario scenario;
    if (siglink::ParseScenario(text, scenario))
        return {};
    std::vector<stand::LadderRow> rows;
    siglink::TraceFolder folder([&rows](const siglink::TraceEvent& e) {
        if (stand::IsLadderEvent(e))
            rows.push_back(stand::RowOf(e));
    });
    siglink::Simulation own(stand::kSeed);
    siglink::Simulation& sim = states ? *states : own;
    sim.Subscribe([&folder](const siglink::TraceEvent& e) { folder.Add(e); });
    sim.Load(scenario);
    sim.Run();
    folder.Flush();
    return rows;
}

inline QString Describe(const stand::LadderRow& r)
{
    return QStringLiteral("%1 [repeat %2, last %3]")
        .arg(stand::Sentence(r))
        .arg(r.repeat)
        .arg(r.last);
}

inline void CompareRows(
    const std::vector<stand::LadderRow>& shown, const std::vector<stand::LadderRow>& expected)
{
    QVERIFY(!expected.empty());
    for (std::size_t i = 0; i < std::min(shown.size(), expected.size()); ++i) {
        const stand::LadderRow &a = shown[i], &b = expected[i];
        const bool same = a.t == b.t && a.kind == b.kind && a.sp == b.sp && a.unit == b.unit
            && a.status == b.status && a.bsn == b.bsn && a.bib == b.bib && a.fsn == b.fsn
            && a.fib == b.fib && a.li == b.li && a.sio == b.sio && a.sif == b.sif
            && a.repeat == b.repeat && a.block == b.block && a.state == b.state && a.ind == b.ind
            && a.cause == b.cause;
        QVERIFY2(same,
            qPrintable(
                QStringLiteral("row %1: shown %2, trace %3").arg(i).arg(Describe(a), Describe(b))));
    }
    QCOMPARE(shown.size(), expected.size());
}

} // namespace standtest
