#pragma once

// For the window tests: the test and result windows with stand-ins for what the lab selection and
// theory windows give them, wired as start-up wires the real ones.

#include "test/LabAttempt.h"
#include "test/Ozenka_SU.h"
#include "test/Test2.h"
#include "test/TestState.h"
#include "ui/Look.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>

struct TestStandIns
{
    std::unique_ptr<QWidget> hello = std::make_unique<QWidget>();
    QLabel* nomer = new QLabel(hello.get());
    QLineEdit* soname = new QLineEdit(hello.get());
    QLineEdit* group = new QLineEdit(hello.get());
    std::unique_ptr<ui::Form> theory = std::make_unique<ui::Form>();
    std::unique_ptr<TFormOzenka> ozenka;
    std::unique_ptr<TFormTest2> test;

    TestStandIns()
    {
        ui::ApplyProgramLook();
        theory->setObjectName(QStringLiteral("FormMenu"));
        theory->SetOuterSize(539, 381);
        ozenka = std::make_unique<TFormOzenka>();
        FormOzenka = ozenka.get();
        test = std::make_unique<TFormTest2>();
        FormTest2 = test.get();
        Attempt() = { nomer, soname, group, theory.get(), {} };
        ChooseLab(1);
    }
    ~TestStandIns()
    {
        FormTest2 = nullptr;
        FormOzenka = nullptr;
        Attempt() = {};
    }

    void ChooseLab(int n)
    {
        nomer->setText(QString::number(n));
        soname->setText(QStringLiteral("ИВАНОВ"));
        group->setText(QStringLiteral("С-21"));
    }

    // Opens the test as the theory window's test button does, runs `inside` while it is shown
    // and closes it if it is still open.
    void OpenTest(const std::function<void()>& inside)
    {
        NomerVoprosa = 0;
        theory->hide();
        QTimer::singleShot(0, [&] {
            inside();
            if (FormTest2->isVisible())
                FormTest2->close();
        });
        FormTest2->ShowModal();
    }
};
