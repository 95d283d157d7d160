#include "app/QtTranslation.h"
#include "ui/MessageBox.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Qt's own texts in Russian from the system's translation of qtbase (qt6-translations-l10n);
// the program's own captions stay as they are.
class QtTranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(InstallQtTranslation(), "qtbase_ru.qm is not installed"); }

    void translates_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("russian");
        QTest::newRow("the print dialog's title") << "QPrintDialog"
                                                  << "Print"
                                                  << "Печать";
        QTest::newRow("the print dialog's options") << "QPrintDialog"
                                                    << "&Options >>"
                                                    << "&Параметры >>";
        QTest::newRow("printing to a PDF file") << "QPrintDialog"
                                                << "Print to File (PDF)"
                                                << "Печать в файл (PDF)";
        QTest::newRow("a standard button") << "QPlatformTheme"
                                           << "Cancel"
                                           << "Отмена";
    }
    void translates()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, russian);
        QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), russian);
    }

    // The dialog the result slip prints through, as the student sees it.
    void printDialog()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        QStringList buttons, groups;
        for (const QPushButton* b : dialog.findChildren<QPushButton*>())
            buttons.append(b->text());
        for (const QGroupBox* g : dialog.findChildren<QGroupBox*>())
            groups.append(g->title());
        QVERIFY2(buttons.contains("&Печать") && buttons.contains("Отмена"),
            qPrintable(buttons.join(", ")));
        QVERIFY2(groups.contains("Принтер") && groups.contains("Диапазон печати"),
            qPrintable(groups.join(", ")));
    }

    // The design's message boxes keep their English caption and their "OK"; a screen reader
    // names them in Russian.
    void designCaptionsStay_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("warning") << int(ui::MessageKind::Warning) << "Warning"
                                 << "Предупреждение";
        QTest::newRow("confirmation") << int(ui::MessageKind::Confirmation) << "Confirm"
                                      << "Подтверждение";
    }
    void designCaptionsStay()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        QString title, ok, name;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box))
                name = iface->text(QAccessible::Name);
            ok = box->button(QMessageBox::Ok)->text();
            box->accept();
        });
        ui::MessageDlg(QStringLiteral("Введите дaнныe !"), ui::MessageKind(kind), nullptr);
        QCOMPARE(title, caption);
        QCOMPARE(name, spoken);
        QCOMPARE(ok, "OK");
    }
};

QTEST_MAIN(QtTranslationTest)
#include "QtTranslation_test.moc"
