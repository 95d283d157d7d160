#pragma once

#include "ui/Form.h"

#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTextBrowser;

// The link bench: two signalling points on a simulated link that a student drives, with the
// ladder of the units between them, each point's blocks, timers, retransmission buffer and
// counters, and the faults to inject. Beyond the design: it reads and changes nothing of the
// test, its grade or the results.
namespace stand {

class LadderModel;
class LadderView;
class StandEngine;

class StandWindow : public ui::Form
{
    Q_OBJECT
public:
    explicit StandWindow(QWidget* parent = nullptr);
    ~StandWindow() override;

    // A ready situation by its index in kSituations, or a scenario's text: the run starts anew
    // from it, paused at 0.
    void LoadSituation(int index);
    bool LoadScenario(const QString& text, const QString& name);

    // The current run as a scenario that replays to the same trace, and its units as a capture.
    QString ScenarioText() const;
    bool SaveScenario(const QString& path);
    bool SaveCapture(const QString& path);

    // Time: running (at the speed chosen) or paused; one unit; to the end at once (tests).
    void SetRunning(bool running);
    bool running() const { return m_running; }
    void StepUnit();
    void RunToEnd();
    bool ended() const;

    LadderModel& Model() const { return *m_model; }
    LadderView& Ladder() const { return *m_ladder; }
    StandEngine& Engine() const { return *m_engine; }
    // What the window shows of a point's block ("IN SERVICE").
    QString ShownState(char sp, const QString& block) const;

    QComboBox* SituationBox = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* PlayButton = nullptr;
    QPushButton* StepButton = nullptr;
    QComboBox* SpeedBox = nullptr;
    QLabel* TimeLabel = nullptr;
    QTextBrowser* UnitDetail = nullptr;
    QLabel* StatusLine = nullptr;

    void LoadButtonClick();
    void PlayButtonClick();
    void SaveScenarioClick();
    void SaveCaptureClick();

private:
    struct Ui;
    void Tick();
    void Refresh(bool panels = true);
    void AnnounceNews(int from);
    void Issue(int where, const QString& command, const QStringList& args);
    void Tell(const QString& text);

    std::unique_ptr<StandEngine> m_engine;
    std::unique_ptr<Ui> m_ui;
    LadderModel* m_model = nullptr;
    LadderView* m_ladder = nullptr;
    bool m_running = false;
};

} // namespace stand
