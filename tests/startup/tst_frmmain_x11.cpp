// The start-up check of the real program under a real X server and window manager: a companion file
// missing or of the wrong size shows its message box, the only window, and the program ends.
#include "fixtures/xharness.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

#include <memory>

class FrmMainX11Test : public QObject {
    Q_OBJECT
public:
    explicit FrmMainX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;

private slots:
    void init() {
        QVERIFY(x->setRootColour("#00ff00"));
        // Stand-in companion files of the sizes the check wants, and one skin.
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::StandIns);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->addSkin(QStringLiteral("skin0.jpg"), QColor(220, 20, 20)));
    }

    void cleanup() { m_folder.reset(); }

    void aFailedStartUpCheckShowsItsMessageAndEnds_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");  // -1: removed
        QTest::newRow("a missing library shows the missing-files message") << "SVSkin2.dll" << qint64(-1);
        QTest::newRow("a data pack one byte too long shows the corrupt-files message") << "SVdata.dat" << qint64(17877);
    }

    void aFailedStartUpCheckShowsItsMessageAndEnds() {
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFile f(m_folder->program(file));
        QVERIFY(size < 0 ? f.remove() : f.resize(size));
        QVERIFY2(m_folder->start(*x), "the program did not start");
        QVERIFY2(!x->waitForBox(xtest::kCheckBox).isEmpty(), "no message box");
        QCOMPARE(x->clientCount(), 1);
        QVERIFY(x->answerBox());
        QCOMPARE(m_folder->waitForEnd(), 0);
        QVERIFY(x->findWindow(xtest::mainWindow::kName, 200).isEmpty());
    }
};

XTEST_MAIN(FrmMainX11Test)

#include "tst_frmmain_x11.moc"
