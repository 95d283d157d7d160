#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

// What the test and result windows read of the lab attempt. The lab selection window holds the
// lab number, surname and group in its controls and the theory window is the test window's
// place; start-up points this record at them.
struct LabAttempt
{
    QPointer<QLabel> LabelNomer;
    QPointer<QLineEdit> EditSoname;
    QPointer<QLineEdit> EditGroup;
    QPointer<QWidget> TheoryWindow;
    QPointer<QLabel> LabelCaption; // the lab's title
};

LabAttempt& Attempt();
