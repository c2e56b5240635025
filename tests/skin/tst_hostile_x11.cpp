// The tool keeps working and never misleads, through the real program in a real X server: paks that
// claim gigabytes of directory, an application killed while it writes the package, a player's skins
// folder that can't be made, the tool's own steps refused by the file system, packages the game can't
// load, a converted skin whose record can't be written, and the game's own texture the game can't
// read. Each row is met as a player meets it: boxes read from the boxes (their text as they copy it),
// the window's shape and preview from the screen's pixels, the files from outside. File system
// refusals that root would not meet are made by the failure point tests/fixtures/stopat.c preloads.
#include "fixtures/files.h"
#include "fixtures/killchild.h"
#include "fixtures/pythonzip.h"
#include "fixtures/skins.h"
#include "fixtures/winestandin.h"
#include "fixtures/xharness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

namespace {

using namespace xtest::mainWindow;
using xtest::near;

const QColor kRoot(0, 255, 0);
const QColor kTick(0x9C, 0xF0, 0x6E);
const QColor kBlue(30, 60, 220);
const QColor kPak0(200, 200, 40);
constexpr int kRowHeight = 15;
enum Row { GameOwn = 0, Blue = 1 };

enum Case {
    ClaimingPaks,
    KilledWhileWriting,
    OwnSkinsFolderIsAFile,
    KeepingAsideRefused,
    TakingOutRefused,
    PackageIsAFolder,
    PackageIsADanglingLink,
    RecordUnwritable,
    GameTextureProgressive,
};



// The address space of the programs started while this lives, and of this test meanwhile.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_AS, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_old); }
    bool ok() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

}  // namespace

class HostileX11Test : public QObject {
    Q_OBJECT
public:
    explicit HostileX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;
    QRect m_window;

    QString stormvault() const { return m_folder->gameDir() + QStringLiteral("/Stormvault"); }
    QString package() const { return m_folder->package(); }
    QPoint entry(int row) const { return kGameOwnEntry + QPoint(0, row * kRowHeight); }
    QColor at(QPoint p) const { return x->pixelAt(m_window, p); }
    QStringList stormvaultHolds() const {
        return QDir(stormvault()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    void start(const QStringList& environment = {}) {
        QVERIFY2(m_folder->start(*x, environment), "the program did not start");
        const QString id = x->findWindow(kName, 15000);
        QVERIFY2(!id.isEmpty(), "the main window never showed");
        QVERIFY(xtest::waitUntil([&] { return (m_window = x->geometry(id)).size() == kSize; }, 10000));
        QVERIFY(xtest::waitUntil([&] { return at(QPoint(30, 140)) != kRoot; }, 10000));
    }
    void close() { QCOMPARE(m_folder->closeWithTheButton(*x, m_window), 0); }

    // The entry whose left margin shows the tick: -1 for none, -2 for several.
    int tickedRow() const {
        const QImage screen = x->screenshot();
        int found = -1;
        for (int row = 0; row < 4; ++row) {
            bool tick = false;
            for (int yy = 1; yy < kRowHeight - 1 && !tick; ++yy)
                for (int xx = 1; xx < 17 && !tick; ++xx)
                    tick = near(screen.pixelColor(m_window.topLeft() + kList.topLeft() + QPoint(xx, row * kRowHeight + yy)),
                                kTick);
            if (tick) found = found == -1 ? row : -2;
        }
        return found;
    }
    bool ticked(int row) const {
        return xtest::waitUntil([&] { return tickedRow() == row; }, 10000);
    }
    void select(int row) { QVERIFY(x->clickAt(m_window, entry(row))); }
    void apply() { QVERIFY(x->clickAt(m_window, kCmdApply)); }
    // The text of the next application box, read from it, which is then answered with Return.
    QString nextBox(bool answer = true) {
        const QString id = x->waitForBox(xtest::kApplicationBox, 15000);
        if (id.isEmpty()) return QStringLiteral("(no box)");
        const QString text = x->boxText();
        if (answer) x->answerBox();
        return text;
    }
    // The window keeps its outline: the root's colour in a cut corner, the background inside.
    bool keepsItsShape() const { return near(at(QPoint(1, 1)), kRoot) && !near(at(QPoint(30, 140)), kRoot); }

private slots:
    void init() {
        QVERIFY(x->setRootColour(QStringLiteral("#00ff00")));
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::Built);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->installGame());
        QVERIFY(m_folder->addSkin(QStringLiteral("Blue.jpg"), kBlue));
    }
    void cleanup() {
        if (m_folder && m_folder->process().state() != QProcess::NotRunning) {
            m_folder->process().kill();
            m_folder->process().waitForFinished(5000);
        }
        m_folder.reset();
    }

    void eachFailureIsMetAsAPlayerMeetsIt_data() {
        QTest::addColumn<int>("failure");
        QTest::newRow("a PakSkin.pk3 and a pak claiming a 3 GiB directory: passed over at once, under a 2 GiB "
                      "address space") << int(ClaimingPaks);
        QTest::newRow("killed while the package is written: the next application leaves no temporary file")
            << int(KilledWhileWriting);
        QTest::newRow("the player's own skins folder can't be made: named with the reason, the samples listed, "
                      "the window's shape kept") << int(OwnSkinsFolderIsAFile);
        QTest::newRow("a package of someone else's that can't be kept aside: the file, the reason, nothing "
                      "changed") << int(KeepingAsideRefused);
        QTest::newRow("the tool's own package that can't be taken out for the game's own railgun: the folder, "
                      "the reason, nothing changed") << int(TakingOutRefused);
        QTest::newRow("a PakSkin.pk3 that is a folder: the mark on the game's own railgun") << int(PackageIsAFolder);
        QTest::newRow("a PakSkin.pk3 that is a link to nowhere: the mark on the game's own railgun")
            << int(PackageIsADanglingLink);
        QTest::newRow("a converted skin applied while Wine runs on the prefix: a box says why the mark can't "
                      "follow") << int(RecordUnwritable);
        QTest::newRow("the game's own texture is a progressive JPEG: no preview of it") << int(GameTextureProgressive);
    }

    void eachFailureIsMetAsAPlayerMeetsIt() {
        QFETCH(int, failure);
        const QString baseq3 = m_folder->gameDir() + QStringLiteral("/baseq3/");
        QVERIFY(QDir().mkpath(baseq3));
        // The game's own texture, in pak0.pk3.
        QVERIFY(files::write(m_folder->workDir() + "/railgun1.jpg", skins::jpeg(kPak0, QSize(128, 128))));
        QVERIFY(pythonzip::write(baseq3 + "pak0.pk3", {"models/weapons2/railgun/railgun1.jpg@" + m_folder->workDir() +
                                                 "/railgun1.jpg"}));

        switch (Case(failure)) {
        case ClaimingPaks: {
            QVERIFY(files::writeClaimingZip(package(), qint64(3) << 30));
            QVERIFY(files::writeClaimingZip(baseq3 + "zz-claims.pk3", qint64(3) << 30));  // sorts last: searched first
            {
                const AddressSpaceLimit limit(rlim_t(2) << 30);
                QVERIFY(limit.ok());
                start();
            }
            // The game can't load that package: the railgun wears the game's own, from pak0.
            QVERIFY2(ticked(GameOwn), "the mark on the game's own railgun");
            select(GameOwn);
            QVERIFY2(xtest::waitUntil([&] { return near(at(kPreviewCentre), kPak0); }, 10000),
                     "the game's own texture, from the pak the game reads");
            select(Blue);
            QVERIFY(xtest::waitUntil([&] { return near(at(kPreviewCentre), kBlue); }, 10000));
            QCOMPARE(m_folder->process().state(), QProcess::Running);
            close();
            break;
        }
        case KilledWhileWriting: {
            QVERIFY(files::write(m_folder->program("Skins/Large.jpg"), skins::padded(skins::jpeg(kBlue), 4)));
            QTemporaryDir scratch;
            const QString report = scratch.filePath("moment");
            start({"LD_PRELOAD=" + killchild::stopLibrary(), "SVRAIL_STOP_AT=writing:.PakSkin.pk3.*.tmp:1048576",
                   "SVRAIL_STOP_REPORT=" + report});
            select(2);  // Large.jpg, after Blue.jpg
            apply();
            QVERIFY2(xtest::waitUntil([&] { return QFile::exists(report); }, 30000), "the program stood at the moment");
            ::kill(pid_t(m_folder->process().processId()), SIGKILL);
            m_folder->process().waitForFinished(10000);
            QVERIFY2(!QDir(stormvault()).entryList({".PakSkin.pk3.*.tmp"}, QDir::Hidden | QDir::Files).isEmpty(),
                     "the kill left a temporary file");
            start();
            select(2);
            apply();
            QVERIFY2(xtest::waitUntil([&] { return QFile::exists(package()); }, 30000), "the package is written");
            QVERIFY(xtest::waitUntil([&] { return stormvaultHolds() == QStringList{"PakSkin.pk3"}; }, 10000));
            QVERIFY2(pythonzip::listing(package()).contains(
                         QStringLiteral("models/weapons2/railgun/railgun1.jpg %1")
                             .arg(QFileInfo(m_folder->program("Skins/Large.jpg")).size())),
                     qPrintable(pythonzip::listing(package())));
            close();
            break;
        }
        case OwnSkinsFolderIsAFile: {
            QVERIFY(files::write(m_folder->program("EXTERNALLY-MANAGED"), "the package manager's\n"));
            const QString dataHome = m_folder->dataHome();
            QVERIFY(files::write(dataHome + "/svrail", "a file where the folder would go\n"));
            QVERIFY(m_folder->start(*x, {"XDG_DATA_HOME=" + dataHome}));
            const QString text = nextBox(false);
            QVERIFY2(text.startsWith("Your skins folder can't be used:\n\n" + dataHome + "/svrail/Skins\n\n"
                                     "Not a directory.\n\n"),
                     qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("reinstall")), qPrintable(text));
            x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/hostile-skins-folder-box.png"));
            x->answerBox();
            const QString id = x->findWindow(kName, 10000);
            QVERIFY(xtest::waitUntil([&] { return (m_window = x->geometry(id)).size() == kSize; }, 10000));
            QVERIFY2(xtest::waitUntil([&] { return keepsItsShape(); }, 10000), "the window keeps its shape");
            QVERIFY2(xtest::pickFirstSkin(*x, m_window, kBlue), "the samples beside the program are listed");
            x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/hostile-skins-folder.png"));
            close();
            break;
        }
        case KeepingAsideRefused: {
            QVERIFY(files::write(package(), "not a package at all\n"));
            const QStringList before = files::snapshot(m_folder->gameDir());
            start({"LD_PRELOAD=" + killchild::stopLibrary(), "SVRAIL_FAIL_AT=rename:PakSkin.pk3*.old:EACCES"});
            select(Blue);
            apply();
            const QString question = nextBox();  // Yes, the default: keep it aside
            QVERIFY2(question.contains("kept beside it as PakSkin.pk3.old"), qPrintable(question));
            const QString text = nextBox();
            QVERIFY2(text.startsWith("PakSkin.pk3 could not be kept aside as PakSkin.pk3.old in\n\n" + stormvault() +
                                     "\n\nPermission denied.\n\nNothing was changed: your skin was not applied"),
                     qPrintable(text));
            QCOMPARE(files::snapshot(m_folder->gameDir()), before);
            QVERIFY(!QFileInfo::exists(m_folder->staging()));
            close();
            break;
        }
        case TakingOutRefused: {
            start();
            select(Blue);
            apply();
            QVERIFY(xtest::waitUntil([&] { return QFile::exists(package()); }, 30000));
            QVERIFY(ticked(Blue));
            close();
            const QByteArray ours = files::read(package());
            start({"LD_PRELOAD=" + killchild::stopLibrary(), "SVRAIL_FAIL_AT=unlink:PakSkin.pk3:EACCES"});
            select(GameOwn);
            apply();
            const QString text = nextBox();
            QVERIFY2(text.startsWith("PakSkin.pk3 could not be taken out of the game's folder\n\n" + stormvault() +
                                     "\n\nPermission denied.\n\nNothing was changed"),
                     qPrintable(text));
            QCOMPARE(files::read(package()), ours);
            QVERIFY2(ticked(Blue), "the mark stays on the skin the railgun still wears");
            close();
            break;
        }
        case PackageIsAFolder:
        case PackageIsADanglingLink:
            if (failure == PackageIsAFolder)
                QVERIFY(QDir().mkpath(package() + "/inside"));
            else
                QVERIFY(QFile::link(stormvault() + "/gone.pk3", package()));
            start();
            QVERIFY2(ticked(GameOwn), "the mark on the game's own railgun");
            close();
            break;
        case RecordUnwritable: {
            QCOMPARE(QProcess::execute("jpegtran", {"-progressive", "-outfile",
                                                    m_folder->program("Skins/Blue progressive.jpg"),
                                                    m_folder->program("Skins/Blue.jpg")}),
                     0);
            const WineServerStandIn wine(m_folder->prefix());
            QVERIFY(wine.isListening());
            start();
            select(1);  // "Blue progressive.jpg" sorts before "Blue.jpg"
            apply();
            const QString text = nextBox();
            QVERIFY2(text.startsWith("Blue progressive.jpg is in the game now.") &&
                         text.contains("\n\nWine is running on the prefix " + m_folder->prefix()),
                     qPrintable(text));
            QVERIFY2(pythonzip::entries(package()).contains("models/weapons2/railgun/railgun1.jpg"), "applied");
            QVERIFY2(xtest::holdsFor([&] { return tickedRow() == -1; }, 1000), "no mark it can't back");
            close();
            break;
        }
        case GameTextureProgressive: {
            QCOMPARE(QProcess::execute("jpegtran", {"-progressive", "-outfile", m_folder->workDir() + "/p.jpg",
                                                    m_folder->workDir() + "/railgun1.jpg"}),
                     0);
            QVERIFY(QFile::remove(baseq3 + "pak0.pk3"));
            QVERIFY(pythonzip::write(baseq3 + "pak0.pk3",
                              {"models/weapons2/railgun/railgun1.jpg@" + m_folder->workDir() + "/p.jpg"}));
            start();
            select(Blue);
            QVERIFY(xtest::waitUntil([&] { return near(at(kPreviewCentre), kBlue); }, 10000));
            select(GameOwn);
            QVERIFY2(xtest::waitUntil([&] { return !near(at(kPreviewCentre), kBlue); }, 10000), "the preview changed");
            QVERIFY2(xtest::holdsFor([&] { return !near(at(kPreviewCentre), kPak0); }, 1000),
                     "a texture the game can't load is not previewed as if it could");
            close();
            break;
        }
        }
    }
};

XTEST_MAIN(HostileX11Test)
#include "tst_hostile_x11.moc"
