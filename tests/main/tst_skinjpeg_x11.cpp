// Skins the game can read, through the real program under a real X server: a progressive skin
// applied and packed as baseline, a CMYK skin refused in a box with a warning sign, above the main
// window, and nothing staged (the box's text is checked offscreen, in tst_skinjpeg.cpp). Leaves
// pictures of the main window with the refused skin selected and its tool tip (skinjpeg-tooltip.png)
// and with the box (skinjpeg-refused.png) in the test folder.
#include "fixtures/xharness.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

const QString kTool = QStringLiteral(SVRAIL_SOURCE_DIR "/tests/main/skinjpeg_tool.py");
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kRailgun = QStringLiteral("models/weapons2/railgun/railgun1.jpg");
const QColor kSkin(20, 160, 60);  // the made skins' colour (skinjpeg_tool.py)

using namespace xtest::mainWindow;
using xtest::near;
const QString kBoxTitle = xtest::kApplicationBox;

QByteArray output(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    const bool done = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    if (exitCode) *exitCode = done ? process.exitCode() : -1;
    return done ? process.readAllStandardOutput() : QByteArray();
}

}  // namespace

class SkinJpegX11Test : public QObject {
    Q_OBJECT
public:
    explicit SkinJpegX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    QTemporaryDir m_made;
    std::unique_ptr<xtest::ProgramFolder> m_folder;
    QString m_skin;
    QRect m_window;
    QString m_mainId;

    QString game() const { return m_folder->gameDir(); }
    QString package() const { return m_folder->package(); }
    QString staging() const { return m_folder->staging(); }

    // The built program in a fresh folder with one skin, `made` under `name`, and a prefix whose
    // registry names the game folder.
    void makeFolders(const QString& made, const QString& name) {
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::Built);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        m_skin = m_folder->program(QStringLiteral("Skins/") + name);
        QVERIFY(QFile::copy(m_made.filePath(made), m_skin));
        QVERIFY(m_folder->installGame());
    }

    void start() {
        QVERIFY(x->setRootColour(QStringLiteral("#00ff00")));
        QVERIFY2(m_folder->start(*x), "the program did not start");
        m_mainId = x->findWindow(kName, 10000);
        QVERIFY2(!m_mainId.isEmpty(), "the main window never showed");
        QVERIFY((m_window = x->waitUntilPainted(m_mainId, kSize, QColor(0, 255, 0))).size() == kSize);
    }

    bool press(QPoint p) const { return x->clickAt(m_window, p); }
    QColor at(QPoint p) const { return x->pixel(m_window.x() + p.x(), m_window.y() + p.y()); }

    // Every path under the prefix with its size: what an application would stage or write.
    QStringList prefixFiles() const {
        QStringList out;
        QDirIterator it(m_folder->prefix(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            out << it.filePath() + ' ' + QString::number(it.fileInfo().isFile() ? it.fileInfo().size() : -1);
        }
        out.sort();
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_made.isValid());
        int exitCode = -1;
        output(kPython, {kTool, QStringLiteral("make"), m_made.path()}, &exitCode);
        QCOMPARE(exitCode, 0);
    }

    void cleanup() { m_folder.reset(); }

    void aProgressiveSkinIsAppliedAsBaselineOfTheSamePixels() {
        makeFolders(QStringLiteral("progressive.jpg"), QStringLiteral("Railgun Green.jpg"));
        start();
        QVERIFY(press(kFirstEntry));
        QVERIFY2(xtest::waitUntil([&] { return near(at(kPreviewCentre), kSkin); }, 10000), "the skin is previewed");
        QVERIFY(press(kCmdApply));
        QVERIFY2(xtest::waitUntil([&] { return QFileInfo::exists(package()) && !QFileInfo::exists(staging()); }, 30000),
                 "the package was written and the staging tree removed");
        QVERIFY2(x->findWindow(kBoxTitle, 500).isEmpty(), "no message box");

        const QString packed = m_made.filePath(QStringLiteral("railgun1.jpg"));
        QVERIFY(xtest::ProgramFolder::writeFile(
            packed, output(kPython, {QStringLiteral("-c"),
                                     QStringLiteral("import sys, zipfile\n"
                                                    "z = zipfile.ZipFile(sys.argv[1])\n"
                                                    "assert z.testzip() is None\n"
                                                    "sys.stdout.buffer.write(z.read(sys.argv[2]))"),
                                     package(), kRailgun})));
        const QByteArray markers = output(kPython, {kTool, QStringLiteral("markers"), packed});
        QVERIFY2(markers.contains("\"sof\": [\"C0\"]") && markers.contains("\"scans\": 1") &&
                     !markers.contains("\"dht\": 0"),
                 markers.constData());
        const QByteArray pixels = output(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), m_skin});
        QVERIFY(!pixels.isEmpty());
        QVERIFY2(output(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), packed}) == pixels,
                 "djpeg decodes the same pixels from the package as from the skin");
        QVERIFY2(m_folder->closeWithTheButton(*x, m_window) == 0, "the close button ends the program");
    }

    void aCmykSkinIsRefusedInAWarningAboveTheWindowAndNothingIsStaged() {
        makeFolders(QStringLiteral("cmyk.jpg"), QStringLiteral("Nightfall.jpg"));
        start();
        const QColor empty = at(kPreviewCentre);
        QVERIFY(press(kFirstEntry));
        // The pointer comes to rest on the entry: its tool tip says why (seen in the picture left behind).
        QVERIFY(x->mouseMove(m_window.x() + kFirstEntry.x() + 6, m_window.y() + kFirstEntry.y() + 2));
        QTest::qWait(1500);
        x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/skinjpeg-tooltip.png"));
        QCOMPARE(at(kPreviewCentre), empty);

        const QStringList before = prefixFiles();
        QVERIFY(press(kCmdApply));
        const QString box = x->findWindow(kBoxTitle, 10000);
        QVERIFY2(!box.isEmpty(), "the refusal shows");
        QVERIFY2(xtest::waitUntil([&] { return x->run("xdotool", {"getactivewindow"}).out.trimmed() == box; }),
                 "the box takes the keyboard");
        // Above the window that opened it, though that one stays on top: the window manager's
        // stacking runs bottom to top.
        const QStringList stacking = x->rootProperty(QStringLiteral("_NET_CLIENT_LIST_STACKING"))
                                         .remove(QStringLiteral("window id # "))
                                         .split(QStringLiteral(", "));
        const auto index = [&](const QString& id) {
            return stacking.indexOf("0x" + QString::number(id.toULong(), 16));
        };
        QVERIFY2(index(box) > index(m_mainId) && index(m_mainId) >= 0, qPrintable(stacking.join(' ')));
        QTest::qWait(500);
        const QImage screen = x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/skinjpeg-refused.png"));
        const QRect boxArea = x->geometry(box);
        QVERIFY(boxArea.isValid());
        // Style 48 draws the warning sign: the only yellow on the box.
        int yellow = 0;
        for (int row = boxArea.top(); row <= boxArea.bottom(); ++row)
            for (int column = boxArea.left(); column <= boxArea.right(); ++column) {
                const QColor c = screen.pixelColor(column, row);
                if (c.red() > 200 && c.green() > 150 && c.blue() < 100) ++yellow;
            }
        QVERIFY2(yellow > 50, qPrintable(QStringLiteral("%1 yellow pixels in the box").arg(yellow)));
        QVERIFY(x->key(QStringLiteral("Return")));
        QVERIFY(xtest::waitUntil([&] { return x->findWindow(kBoxTitle, 100).isEmpty(); }));

        QCOMPARE(prefixFiles(), before);
        QVERIFY2(!QFileInfo::exists(staging()), "nothing staged");
        QVERIFY2(!QFileInfo::exists(package()), "no package");
        QVERIFY2(QDir(m_folder->workDir()).isEmpty(), "nothing written in the working folder");
        QVERIFY2(m_folder->closeWithTheButton(*x, m_window) == 0, "the close button ends the program");
    }
};

XTEST_MAIN(SkinJpegX11Test)

#include "tst_skinjpeg_x11.moc"
