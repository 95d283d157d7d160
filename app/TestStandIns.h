#pragma once

// For the window tests: the test and result windows with a stand-in theory window and the lab
// attempt the lab selection window would write, wired by the session as start-up wires the real
// ones.

#include "app/Ozenka_SU.h"
#include "app/Session.h"
#include "app/Test2.h"
#include "quiz/TestState.h"
#include "ui/Look.h"

#include <QTimer>
#include <functional>
#include <memory>

struct TestStandIns
{
    std::unique_ptr<Session> session = std::make_unique<Session>();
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
        session->WireTest(*test, *ozenka, *theory);
        ChooseLab(1);
    }
    ~TestStandIns()
    {
        FormTest2 = nullptr;
        FormOzenka = nullptr;
        Run().ClearAttempt();
    }

    void ChooseLab(int n)
    {
        Run().Nomer = n;
        Run().Soname = QStringLiteral("ИВАНОВ");
        Run().Group = QStringLiteral("С-21");
    }

    // Opens the test as the theory window's test button does, runs `inside` while it is shown
    // and closes it if it is still open.
    void OpenTest(const std::function<void()>& inside)
    {
        Run().NomerVoprosa = 0;
        theory->hide();
        QTimer::singleShot(0, [&] {
            inside();
            if (FormTest2->isVisible())
                FormTest2->close();
        });
        FormTest2->ShowModal();
    }
};
