// The apply button of the real program under a real X server: a skin clicked in the list, the button
// pressed with xdotool, and the package, the staging folder and the message boxes seen from outside.
#include "fixtures/xharness.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/stat.h>
#include <memory>

namespace {

using namespace xtest::mainWindow;
using xtest::near;

const QColor kSkin(20, 160, 60);

}  // namespace

class SkinApplicationX11Test : public QObject {
    Q_OBJECT
public:
    explicit SkinApplicationX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;
    QString m_skin;  // the one skin in Skins
    QRect m_window;

    QString package() const { return m_folder->package(); }
    QString staging() const { return m_folder->staging(); }

    // The built program, libraries and data pack in a fresh program folder with one skin of
    // `padding` extra bytes after its picture, and a prefix whose registry names the game folder.
    void makeFolders(qsizetype padding) {
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::Built);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->installGame());

        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(kSkin);
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && QImageWriter(&buffer, "jpeg").write(image));
        }
        // A picture reader stops at the image's end; the bytes after it only make the file large.
        QByteArray tail(padding, Qt::Uninitialized);
        QRandomGenerator gen(7);
        gen.fillRange(reinterpret_cast<quint32*>(tail.data()), tail.size() / 4);
        m_skin = m_folder->program(QStringLiteral("Skins/Railgun Green.JPG"));
        QVERIFY(PrefixFolder::writeFile(m_skin, bytes + tail));
    }

    // Starts the program, waits for the main window and selects the skin with a click.
    void startAndSelect() {
        QVERIFY2(m_folder->start(*x), "the program did not start");
        const QString id = x->findWindow(kName, 10000);
        QVERIFY2(!id.isEmpty(), "the main window never showed");
        QVERIFY(xtest::waitUntil([&] { return (m_window = x->geometry(id)).size() == kSize; }));
        QVERIFY(press(kFirstEntry));
        QVERIFY2(xtest::waitUntil([&] { return near(x->pixelAt(m_window, kPreviewCentre), kSkin); }, 10000),
                 "the skin is previewed");
    }

    bool press(QPoint p) const { return x->clickAt(m_window, p); }

    // Waits until the application is over: the package written and the staging tree gone.
    bool waitForPackage() const {
        return xtest::waitUntil([&] { return QFileInfo::exists(package()) && !QFileInfo::exists(staging()); }, 30000);
    }

    void closeWithTheButton() {
        QVERIFY2(m_folder->closeWithTheButton(*x, m_window) == 0, "the close button ends the program");
    }

    void checkPackage() {
        const QStringList entries = xtest::zipEntries(package());
        QCOMPARE(entries, xtest::kPackageEntries);
        QVERIFY2(xtest::zipEntry(package(), QStringLiteral("models/weapons2/railgun/railgun1.jpg")) ==
                     PrefixFolder::readFile(m_skin),
                 "railgun1.jpg is the chosen skin byte for byte");
    }

private slots:
    void cleanup() { m_folder.reset(); }

    void theSelectedSkinReachesThePackageAndNoBoxShows() {
        makeFolders(0);
        startAndSelect();
        QVERIFY(press(kCmdApply));
        QVERIFY2(waitForPackage(), "the package was written and the staging tree removed");
        QVERIFY2(x->findWindow(xtest::kApplicationBox, 500).isEmpty(), "no message box");
        checkPackage();
        QVERIFY2(QDir(m_folder->workDir()).isEmpty(), "nothing written in the working folder");
        closeWithTheButton();
    }

    void aSecondPressDuringALongApplicationStartsNothing() {
        makeFolders(96 << 20);
        startAndSelect();
        // Both presses go out in one burst, the second 40 ms after the first. Copying and packing
        // the large skin takes far longer, so the program reads the second press in the middle of the
        // application, when the zip library's print callback lets window events run.
        const QPoint at(m_window.x() + kCmdApply.x(), m_window.y() + kCmdApply.y());
        QVERIFY(x->xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "2",
                            "--delay", "40", "1"}));
        QVERIFY2(waitForPackage(), "the package was written and the staging tree removed");
        struct stat first;
        QCOMPARE(::stat(QFile::encodeName(package()).constData(), &first), 0);
        // An ignored press leaves the package alone; a second application would show an error box
        // (C:\models exists) or write the package again.
        QTest::qWait(3000);
        QVERIFY2(x->findWindow(xtest::kApplicationBox, 200).isEmpty(), "no message box");
        QVERIFY2(!QFileInfo::exists(staging()), "no second staging tree");
        struct stat after;
        QCOMPARE(::stat(QFile::encodeName(package()).constData(), &after), 0);
        QCOMPARE(quint64(after.st_ino), quint64(first.st_ino));
        QCOMPARE(qint64(after.st_mtim.tv_nsec), qint64(first.st_mtim.tv_nsec));
        checkPackage();
        closeWithTheButton();
    }

    void anExistingModelsFolderIsReportedAndLeftAsItWas() {
        makeFolders(0);
        QVERIFY(PrefixFolder::writeFile(staging() + "/weapons2/railgun/railgun1.jpg", "the player's own\n"));
        startAndSelect();
        QVERIFY(press(kCmdApply));
        QVERIFY2(!x->waitForBox(xtest::kApplicationBox).isEmpty(), "the error report shows");
        QVERIFY(x->answerBox());
        QVERIFY(xtest::waitUntil([&] { return x->findWindow(xtest::kApplicationBox, 100).isEmpty(); }));
        QCOMPARE(PrefixFolder::readFile(staging() + "/weapons2/railgun/railgun1.jpg"),
                 QByteArray("the player's own\n"));
        QCOMPARE(QDir(staging() + "/weapons2/railgun").entryList(QDir::Files), QStringList{"railgun1.jpg"});
        QVERIFY2(!QFileInfo::exists(package()), "no package");
        closeWithTheButton();
    }
};

XTEST_MAIN(SkinApplicationX11Test)

#include "tst_skinapplication_x11.moc"
