// The guide's two actions on what a player's pictures and disks are, through the real program under a
// real X server, driven from the keyboard through Qt's own dialogs: a WebP still or animated (made by
// ImageMagick) alone and among other pictures, an 8000 x 8000 PNG, a picture whose name is not UTF-8,
// and the paint template saved into a folder (a tmpfs the test mounts) with room for its .psd alone.
// Each row prints how long the guide kept the player waiting (the longest wait for an answer to the
// window manager's pings, fixtures/responsewatch.h) and the program's peak memory (VmHWM), which is
// held to a bound; each row runs once as it is and once under a 2 GiB address space (prlimit).
#include "fixtures/files.h"
#include "fixtures/responsewatch.h"
#include "fixtures/xharness.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <dirent.h>
#include <sys/mount.h>
#include <sched.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

namespace mainWindow = xtest::mainWindow;
namespace guideWindow = xtest::guideWindow;

const QColor kRoot(0x2e, 0x34, 0x40);
const QString kNotUtf8Name = QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".png");  // "caf\xe9.png"

// Whether the test has a mount namespace of its own (made in main, while it has one thread), where
// the tmpfs it mounts is seen by it and the program it starts, and by nobody else.
bool g_ownMounts = false;

// The program's peak resident memory in MiB (VmHWM of /proc/PID/status); -1 when it can't be read.
double peakOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// A name's bytes as the program names them (codepage.h: a lone U+DC80..U+DCFF stands for that byte).
QByteArray raw(const QString& name) {
    QByteArray bytes;
    for (const QChar c : name)
        bytes += c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF ? QByteArray(1, char(c.unicode() - 0xDC00)) : QString(c).toUtf8();
    return bytes;
}

// The names of a folder's files as the system gives them, sorted.
QList<QByteArray> namesIn(const QString& folder) {
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') names << QByteArray(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes `bytes` under a name given as the program names it.
bool writeNamed(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(folder) + "/" + raw(name);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

// ImageMagick's `convert` with these arguments; whether it made its output.
bool convert(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("convert"), args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray png(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class PicturesAndTemplateX11Test : public QObject {
    Q_OBJECT
public:
    explicit PicturesAndTemplateX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;
    QString m_guide;
    QRect m_guideGeometry;
    QString m_mounted;

    // Starts the program (under a 2 GiB address space when `limited`), with a home of the test's own
    // where the dialogs open, and opens the guide; whether it showed and took the keys.
    bool openGuide(bool limited) {
        const QStringList around = limited ? QStringList{"prlimit", "--as=2147483648"} : QStringList();
        if (!m_folder->start(*x, {"HOME=" + m_folder->workDir()}, around)) return false;
        QRect main;
        if (x->waitForWindow(mainWindow::kName, mainWindow::kSize, kRoot, &main).isEmpty()) return false;
        if (!x->clickAt(main, mainWindow::kCmdHelp)) return false;
        m_guide = x->waitForWindow(guideWindow::kName, guideWindow::kSize, kRoot, &m_guideGeometry);
        return !m_guide.isEmpty() && xtest::waitUntil([&] { return x->activeWindow() == m_guide; }, 5000);
    }

    // With the focus on the guide's button that `keys` reach and press, answers the dialog titled
    // `dialog` with `typed` (blank: a name typed as it is) and waits for the box that follows; its text.
    QString throughTheDialog(const QString& keys, const QString& dialog, const QString& typed, bool replaceName) {
        if (!x->key(keys)) return QStringLiteral("(keys not sent)");
        const QString id = x->findWindow("^" + dialog + "$", 10000);
        if (id.isEmpty() || !xtest::waitUntil([&] { return x->activeWindow() == id; }, 5000))
            return QStringLiteral("(no dialog)");
        if (replaceName) x->key(QStringLiteral("ctrl+a"));
        // A letter outside the keyboard's map is typed by mapping it to a spare key first: each alone,
        // with time for the program to take the new map before the key comes and after it goes.
        QString run;
        auto flush = [&] {
            if (!run.isEmpty()) x->xdotool({"type", "--delay", "5", run});
            run.clear();
        };
        for (const QChar c : typed) {
            if (c.unicode() < 0x80) {
                run += c;
                continue;
            }
            flush();
            QTest::qWait(150);
            x->xdotool({"type", "--delay", "100", QString(c)});
            QTest::qWait(150);
        }
        flush();
        x->key(QStringLiteral("Return"));
        if (x->waitForBox(xtest::kApplicationBox, 60000).isEmpty()) return QStringLiteral("(no box)");
        return x->boxText();
    }

    void report(const xtest::ResponseWatch& watch, double peak) {
        qInfo("%s: the guide kept the player waiting %.1f ms at most (%d pings answered); peak memory %.0f MiB",
              QTest::currentDataTag(), watch.longestMs(), watch.answered(), peak);
    }

private slots:
    void init() {
        QVERIFY(x->setRootColour(kRoot.name()));
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::Built);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->installGame());
    }
    void cleanup() {
        // The program folder ends a program it started (a row skipped before it started none).
        if (!m_mounted.isEmpty()) ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
        m_mounted.clear();
        m_folder.reset();
    }

    void picturesAreAddedOrRefusedWithWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("pictures");  // as typed in the dialog
        QTest::addColumn<QStringList>("skins");     // the skins folder's new files
        QTest::addColumn<double>("peakMiB");        // the bound of the program's peak memory
        QTest::addColumn<bool>("limited");
        // The program at rest peaks below 120 MiB (Qt, its xcb platform, the font, the windows'
        // pictures); a small picture adds a few MiB. The 8000 x 8000 PNG is decoded once, 244 MiB at 4
        // bytes a pixel, and laid on black in place: one copy, never two (two would pass 600).
        const struct {
            const char* row;
            const char* kind;
            QStringList pictures;
            QStringList skins;
            double peak;
        } rows[] = {
            {"a still WebP", "webp", {"Still.webp"}, {"Still.jpg"}, 160},
            {"an animated WebP (its first frame)", "webp-animated", {"Moving.webp"}, {"Moving.jpg"}, 160},
            {"a WebP among other pictures, none dropped", "webp-among", {"Grass.png", "Still.webp", "notes.png"},
             {"Grass.jpg", "Still.jpg"}, 160},
            {"an 8000 x 8000 PNG", "large", {"Large.png"}, {"Large.jpg"}, 500},
            {"a picture whose name is not UTF-8, kept as its bytes", "not-utf8",
             {QStringLiteral("caf") + QChar(0xFFFD) + ".png"}, {QStringLiteral("caf") + QChar(0xDCE9) + ".jpg"}, 160},
        };
        for (const auto& r : rows)
            for (const bool limited : {false, true})
                QTest::addRow("%s%s", r.row, limited ? ", under a 2 GiB address space" : "")
                    << r.kind << r.pictures << r.skins << r.peak << limited;
    }
    void picturesAreAddedOrRefusedWithWhy() {
        QFETCH(QString, kind);
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, skins);
        QFETCH(double, peakMiB);
        QFETCH(bool, limited);
        const QString work = m_folder->workDir();
        if (kind.startsWith("webp")) {
            QVERIFY(files::write(work + "/a.png", png(QSize(64, 64), QColor(220, 20, 20))));
            QVERIFY(files::write(work + "/b.png", png(QSize(64, 64), QColor(20, 20, 220))));
            QVERIFY(convert({work + "/a.png", work + "/Still.webp"}));
            QVERIFY(convert({"-delay", "10", work + "/a.png", work + "/b.png", "-loop", "0", work + "/Moving.webp"}));
            QVERIFY(files::write(work + "/Grass.png", png(QSize(64, 64), QColor(20, 200, 60))));
            QVERIFY(files::write(work + "/notes.png", "not a picture at all\n"));
        } else if (kind == "large") {
            QVERIFY(files::write(work + "/Large.png", png(QSize(8000, 8000), QColor(20, 200, 60))));
        } else if (kind == "not-utf8") {
            QVERIFY(writeNamed(work, kNotUtf8Name, png(QSize(64, 64), QColor(20, 200, 60))));
        }
        const QList<QByteArray> before = namesIn(m_folder->program("Skins"));

        QVERIFY2(openGuide(limited), "the guide opened");
        xtest::ResponseWatch watch(x->display(), m_guide);
        QVERIFY(watch.ok());
        QStringList typed;
        for (const QString& p : pictures) typed << '"' + p + '"';
        const QString box = throughTheDialog(QStringLiteral("Tab Tab space"), QStringLiteral("Add pictures as skins"),
                                             typed.join(' '), false);
        const double peak = peakOf(m_folder->process().processId());
        report(watch, peak);

        // The names added, as the box shows them (a byte that is not UTF-8 reaches the clipboard as
        // some other character), then every picture not added, named with why.
        QStringList lines;
        for (const QString& skin : skins)
        {
            QStringList parts;
            for (const QString& part : skin.split(QChar(0xDCE9))) parts << QRegularExpression::escape(part);
            lines << "  " + parts.join(QStringLiteral(".+"));
        }
        const QRegularExpression added("^Added to your skins folder " + QRegularExpression::escape(m_folder->program("Skins")) +
                                       ":\n\n" + lines.join('\n') + "\n\n");
        QVERIFY2(added.match(box).hasMatch(), qPrintable(box));
        if (kind == "webp-among")
            QVERIFY2(box.contains("Not added:\n\n  notes.png is no picture SV Rail Vevevoz can read"), qPrintable(box));
        else
            QVERIFY2(!box.contains("Not added"), qPrintable(box));
        QVERIFY(x->answerBox());
        // The skins folder's new files, named by their bytes.
        QList<QByteArray> now = namesIn(m_folder->program("Skins"));
        for (const QByteArray& skin : before) now.removeOne(skin);
        QList<QByteArray> expected;
        for (const QString& skin : skins) expected << raw(skin);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(now, expected);
        QVERIFY2(peak > 0 && peak <= peakMiB, qPrintable(QStringLiteral("peak memory %1 MiB, bound %2").arg(peak).arg(peakMiB)));
    }

    void theTemplateIsSavedWholeOrNotAtAll_data() {
        QTest::addColumn<bool>("limited");
        QTest::newRow("a folder with room for the .psd alone") << false;
        QTest::newRow("a folder with room for the .psd alone, under a 2 GiB address space") << true;
    }
    void theTemplateIsSavedWholeOrNotAtAll() {
        QFETCH(bool, limited);
        if (!g_ownMounts) QSKIP("needs root and a mount namespace of its own (unshare) to mount a tmpfs");
        const QString work = m_folder->workDir();
        QVERIFY2(openGuide(limited), "the guide opened");
        xtest::ResponseWatch watch(x->display(), m_guide);
        QVERIFY(watch.ok());

        // The template's two files as this game makes them, saved where there is room: their sizes.
        QVERIFY(QDir().mkpath(work + "/roomy"));
        QString box = throughTheDialog(QStringLiteral("Tab space"), QStringLiteral("Save a paint template"),
                                       work + "/roomy/T.psd", true);
        QVERIFY2(box.startsWith("The paint template is saved:"), qPrintable(box));
        QVERIFY(x->answerBox());
        const qint64 psdSize = QFileInfo(work + "/roomy/T.psd").size();
        const qint64 pngSize = QFileInfo(work + "/roomy/T.png").size();
        QVERIFY2(pngSize > 3 * 4096, "the flat copy takes more than the room left");

        // A tmpfs with the .psd's pages and a page to spare: the flat copy can't follow.
        m_mounted = work + "/small";
        QVERIFY(QDir().mkpath(m_mounted));
        const QByteArray native = QFile::encodeName(m_mounted);
        const QByteArray size = "size=" + QByteArray::number((psdSize + 4095) / 4096 * 4096 + 4096);
        QVERIFY2(::mount("tmpfs", native.constData(), "tmpfs", 0, size.constData()) == 0, std::strerror(errno));
        const QString psd = m_mounted + "/Railgun paint template.psd";
        const QString pngPath = m_mounted + "/Railgun paint template.png";
        QVERIFY(xtest::waitUntil([&] { return x->activeWindow() == m_guide; }, 5000));
        watch.reset();
        box = throughTheDialog(QStringLiteral("space"), QStringLiteral("Save a paint template"), psd, true);
        const double peak = peakOf(m_folder->process().processId());
        report(watch, peak);
        QCOMPARE(box, "The paint template was not saved: " + pngPath + " could not be saved: " +
                          QString::fromLocal8Bit(std::strerror(ENOSPC)) + "\n\nNeither " + psd + " nor " + pngPath +
                          " was saved: the template's two files are saved together or not at all.");
        QVERIFY(x->answerBox());
        QCOMPARE(QDir(m_mounted).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // With room made, the same name is saved at once: nothing of the first try takes it.
        const QByteArray larger = "size=" + QByteArray::number(4 * (psdSize + pngSize) + (1 << 20));
        QVERIFY(::mount(nullptr, native.constData(), nullptr, MS_REMOUNT, larger.constData()) == 0);
        QVERIFY(xtest::waitUntil([&] { return x->activeWindow() == m_guide; }, 5000));
        box = throughTheDialog(QStringLiteral("space"), QStringLiteral("Save a paint template"), psd, true);
        QVERIFY2(box.startsWith("The paint template is saved:\n\n" + psd + "\n" + pngPath), qPrintable(box));
        QVERIFY(x->answerBox());
        QCOMPARE(QFileInfo(psd).size(), psdSize);
        QCOMPARE(QFileInfo(pngPath).size(), pngSize);
        // A template is a few MiB of pictures: the program at rest and them.
        QVERIFY2(peak > 0 && peak <= 160, qPrintable(QStringLiteral("peak memory %1 MiB").arg(peak)));
    }
};

int main(int argc, char** argv) {
    // The mount namespace, while the test has one thread; "/" made private so no mount leaves it.
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        g_ownMounts = true;
    return xtest::withServer([&](xtest::XServer* x) {
        QCoreApplication app(argc, argv);
        PicturesAndTemplateX11Test test(x);
        return QTest::qExec(&test, argc, argv);
    });
}

#include "tst_picturesandtemplate_x11.moc"
