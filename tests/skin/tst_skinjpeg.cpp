// Skins the game can read: a table of skins made at run time by cjpeg, jpegtran and Python
// (skinjpeg_tool.py), judged by their header, then previewed and applied through the main window on
// the offscreen platform with the real libraries, and the package looked at from outside: Python's
// zipfile and its reading of the markers, djpeg's pixels and the game's dedicated server.
#include "fixtures/gameserver.h"
#include "fixtures/prefixfixture.h"
#include "fixtures/pythonzip.h"
#include "fixtures/skins.h"
#include "main/frmsvvevevoz.h"
#include "game/jpegfile.h"
#include "platform/system/library.h"
#include "platform/runtime/runtime.h"
#include "registry/register.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

using JpegFile::Verdict;

// The skin check's and the conversion's reads pass through here (the test is linked with
// --wrap=read): while `g_unreadable` names a file and `g_whenThere` exists, reads of that file fail
// as on a disk that went bad.
namespace {
std::string g_unreadable;
std::string g_whenThere;
}  // namespace

extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);
extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count) {
    if (!g_unreadable.empty() && ::access(g_whenThere.c_str(), F_OK) == 0) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n > 0 && std::string(target, size_t(n)) == g_unreadable) {
            errno = EIO;
            return -1;
        }
    }
    return __real_read(fd, buffer, count);
}

namespace {

const QString kGameKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena");
const QString kRailgun = skins::kRailgun;
const QString kTool = QStringLiteral(SVRAIL_SOURCE_DIR "/tests/skin/skinjpeg_tool.py");
const QString kPython = QStringLiteral("/usr/bin/python3");

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// djpeg's picture of a file (PPM or PGM); djpeg ends with 2 after a warning, such as a premature end.
QByteArray djpeg(const QString& path) {
    const Run r = run(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), path});
    return r.exitCode == 0 || r.exitCode == 2 ? r.out : QByteArray();
}

// The frame type, table and scan counts and the comment and application markers, as Python reads them.
QJsonObject markers(const QString& path) {
    return QJsonDocument::fromJson(run(kPython, {kTool, QStringLiteral("markers"), path}).out).object();
}

}  // namespace

class TestSkinJpeg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theHeaderDecides_data();
    void theHeaderDecides();
    void aRefusedSkinPreviewsEmptyAndIsRefusedByNameWithNothingStaged_data();
    void aRefusedSkinPreviewsEmptyAndIsRefusedByNameWithNothingStaged();
    void aBaselineSkinIsPackedByteForByte_data();
    void aBaselineSkinIsPackedByteForByte();
    void aProgressiveOrArithmeticSkinIsPackedAsBaselineOfTheSamePixels_data();
    void aProgressiveOrArithmeticSkinIsPackedAsBaselineOfTheSamePixels();
    void aSkinDamagedInALaterScanIsReportedAndLeavesNoStagingTree();
    void aConversionThatCantReadOrWriteIsReportedAndLeavesNoStagingTree_data();
    void aConversionThatCantReadOrWriteIsReportedAndLeavesNoStagingTree();

private:
    QString made(const QString& name) const { return m_made.filePath(name); }
    QString game() const { return m_prefix->driveC() + QStringLiteral("/Quake III Arena"); }
    QString package() const { return game() + QStringLiteral("/Stormvault/PakSkin.pk3"); }
    QString staging() const { return m_prefix->driveC() + QStringLiteral("/models"); }
    QString program(const QString& name) const { return m_prefix->programDir() + '/' + name; }
    // Puts a made skin into Skins under `listName`, loads and shows the main window and selects it.
    frmSVVevevoz* openWith(const QString& skin, const QString& listName);
    void apply(frmSVVevevoz* form) { QTest::mouseClick(form->CmdApply, Qt::LeftButton); }
    // The game's dedicated server lists the package and finds railgun1.jpg in it.
    void serverFindsTheSkin();

    QTemporaryDir m_made;
    std::unique_ptr<PrefixFixture> m_prefix;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_oldCwd;
    QList<rt::MsgBoxCall> m_boxes;
};

void TestSkinJpeg::initTestCase() {
    QVERIFY(m_made.isValid());
    const Run r = run(kPython, {kTool, QStringLiteral("make"), m_made.path()});
    QVERIFY2(r.exitCode == 0, r.err.constData());
}

void TestSkinJpeg::init() {
    m_prefix = std::make_unique<PrefixFixture>();
    QVERIFY(m_prefix->isValid());
    rt::unloadLibrariesForTesting();
    for (const char* name : {"SVSkin1.dll", "SVSkin2.dll", "SVdata.dat"})
        QVERIFY2(QFile::copy(QStringLiteral(SVRAIL_PROGRAM_DIR "/") + name, program(name)), name);
    QVERIFY(QDir().mkpath(program("Skins")));
    QVERIFY(QDir().mkpath(game() + QStringLiteral("/Stormvault")));
    QVERIFY(Register::CreateRegKey(kGameKey).toBool());
    QVERIFY(Register::WriteRegString(kGameKey, QStringLiteral("INSTALLPATH"), QStringLiteral("C:\\Quake III Arena"))
                .toBool());
    m_work = std::make_unique<QTemporaryDir>();
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_work->path());
    m_boxes.clear();
    rt::setMsgBoxHook([this](const rt::MsgBoxCall& call) {
        m_boxes.append(call);
        return int(rt::vbOK);
    });
}

void TestSkinJpeg::cleanup() {
    for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rt::setMsgBoxHook({});
    rt::unloadLibrariesForTesting();
    QDir::setCurrent(m_oldCwd);
    m_work.reset();
    m_prefix.reset();
}

frmSVVevevoz* TestSkinJpeg::openWith(const QString& skin, const QString& listName) {
    if (!QFile::copy(made(skin), program("Skins/" + listName))) return nullptr;
    frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
    if (!form) return nullptr;
    form->Show();
    form->FileList->setListIndex(1);  // below the game's own railgun
    if (form->FileList->FileName() != listName) qWarning("the list does not hold %s", qPrintable(listName));
    return form;
}

void TestSkinJpeg::serverFindsTheSkin() {
    if (!gameserver::available()) QSKIP("the game's dedicated server is not installed");
    const QString out = gameserver::readPackage(package(), kRailgun);
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("PakSkin.pk3 \\(\\d+ files\\)"))), qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^railgun1.jpg$"), QRegularExpression::MultilineOption)),
             qPrintable(out));
    QVERIFY2(gameserver::found(out, kRailgun), qPrintable(out));
}

// ---- the header alone decides ------------------------------------------------------------------

void TestSkinJpeg::theHeaderDecides_data() {
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QSize>("size");  // declared, when the frame header was read

    const QSize skin(96, 80);
    const auto row = [](const char* name, const char* file, Verdict verdict, QSize size) {
        QTest::newRow(name) << QString::fromLatin1(file) << int(verdict) << size;
    };
    row("a baseline JPEG is packed as it is", "baseline.jpg", Verdict::Sequential, skin);
    row("a baseline JPEG with optimised Huffman tables is packed as it is", "optimised.jpg", Verdict::Sequential, skin);
    row("a greyscale JPEG is packed as it is", "grey.jpg", Verdict::Sequential, skin);
    row("an RGB JPEG without a colour transform is packed as it is", "rgb.jpg", Verdict::Sequential, skin);
    row("a baseline JPEG cut short in its scan is packed as it is, as the game only warns", "baseline-cut-in-scan.jpg",
        Verdict::Sequential, skin);
    row("a progressive JPEG is converted", "progressive.jpg", Verdict::Convertible, skin);
    row("an arithmetic-coded JPEG is converted", "arithmetic.jpg", Verdict::Convertible, skin);
    row("a progressive arithmetic-coded JPEG is converted", "progressive-arithmetic.jpg", Verdict::Convertible, skin);
    row("a progressive JPEG with restart markers is converted", "progressive-restarts.jpg", Verdict::Convertible, skin);
    row("a progressive greyscale JPEG is converted", "progressive-grey.jpg", Verdict::Convertible, skin);
    row("a progressive JPEG cut short in its scans is converted, as the game only warns", "progressive-cut-in-scan.jpg",
        Verdict::Convertible, skin);
    row("a JPEG damaged past its header passes the header check", "progressive-damaged-scan.jpg", Verdict::Convertible,
        skin);
    row("an empty file is empty", "empty.jpg", Verdict::Empty, QSize(0, 0));
    row("a PNG named .jpg is not a JPEG", "png.jpg", Verdict::NotJpeg, QSize(0, 0));
    row("a JPEG cut short in its header is truncated", "cut-in-header.jpg", Verdict::Truncated, QSize(0, 0));
    row("a CMYK JPEG is refused", "cmyk.jpg", Verdict::Cmyk, QSize(16, 16));
    row("a YCCK JPEG is refused", "ycck.jpg", Verdict::Ycck, QSize(16, 16));
    row("a JPEG of two components is refused for its colours", "two-components.jpg", Verdict::OtherColours,
        QSize(16, 16));
    row("a 12-bit JPEG is refused", "twelve-bit.jpg", Verdict::NotEightBit, QSize(16, 16));
    row("a lossless JPEG is refused", "lossless.jpg", Verdict::Lossless, QSize(0, 0));
    row("a hierarchical JPEG is refused", "hierarchical.jpg", Verdict::Hierarchical, QSize(0, 0));
    row("a declared size of 65500 x 65500 is refused whatever little data follows", "huge.jpg", Verdict::TooLarge,
        QSize(65500, 65500));
}

// The three ways in (a path, a descriptor, a buffer, as a fuzz target calls it) judge alike.
void TestSkinJpeg::theHeaderDecides() {
    QFETCH(QString, skin);
    QFETCH(int, verdict);
    QFETCH(QSize, size);

    const JpegFile::Header byPath = JpegFile::inspectFile(QFile::encodeName(made(skin)).toStdString());
    QCOMPARE(int(byPath.verdict), verdict);
    QCOMPARE(QSize(int(byPath.width), int(byPath.height)), size);

    const int fd = ::open(QFile::encodeName(made(skin)).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const JpegFile::Header byFd = JpegFile::inspectFd(fd);
    ::close(fd);
    QCOMPARE(int(byFd.verdict), verdict);

    const QByteArray bytes = files::read(made(skin));
    QCOMPARE(int(JpegFile::inspect(bytes.constData(), size_t(bytes.size())).verdict), verdict);
}

// ---- refused -----------------------------------------------------------------------------------

void TestSkinJpeg::aRefusedSkinPreviewsEmptyAndIsRefusedByNameWithNothingStaged_data() {
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("message");

    QTest::newRow("a CMYK picture is named and the player told to save it as RGB")
        << "cmyk.jpg"
        << "Nightfall.jpg"
        << "Nightfall.jpg is a CMYK picture; save it as RGB.";
    QTest::newRow("a YCCK picture likewise") << "ycck.jpg"
                                             << "Storm Vault YCCK.JPG"
                                             << "Storm Vault YCCK.JPG is a YCCK (CMYK) picture; save it as RGB.";
    QTest::newRow("a picture of two components has colours the game can't read")
        << "two-components.jpg"
        << "two.jpg"
        << "two.jpg has colours the game can't read; save it as RGB.";
    QTest::newRow("a PNG renamed .jpg is not a JPEG picture")
        << "png.jpg"
        << "Ölfarbe.jpg"
        << "Ölfarbe.jpg is not a JPEG picture; save it as a JPEG.";
    QTest::newRow("an empty file is empty") << "empty.jpg"
                                            << "empty.jpg"
                                            << "empty.jpg is empty; save the skin again.";
    QTest::newRow("a file cut short in its header is cut short") << "cut-in-header.jpg"
                                                                 << "cut.jpg"
                                                                 << "cut.jpg is cut short; save the skin again.";
    QTest::newRow("a 12-bit picture asks for 8 bits per channel")
        << "twelve-bit.jpg"
        << "deep.jpg"
        << "deep.jpg is a 12-bit picture; save it with 8 bits per channel.";
    QTest::newRow("a lossless JPEG asks for a baseline JPEG")
        << "lossless.jpg"
        << "lossless.jpg"
        << "lossless.jpg is a lossless JPEG; save it as a baseline JPEG.";
    QTest::newRow("a hierarchical JPEG asks for a baseline JPEG")
        << "hierarchical.jpg"
        << "layers.jpg"
        << "layers.jpg is a hierarchical JPEG; save it as a baseline JPEG.";
    QTest::newRow("a huge declared size is refused with its size and the largest the game takes")
        << "huge.jpg"
        << "huge.jpg"
        << "huge.jpg is 65500 by 65500 pixels, too large for the game; save it at 16384 pixels a side or less.";
}

void TestSkinJpeg::aRefusedSkinPreviewsEmptyAndIsRefusedByNameWithNothingStaged() {
    QFETCH(QString, skin);
    QFETCH(QString, listName);
    QFETCH(QString, message);

    frmSVVevevoz* form = openWith(skin, listName);
    QVERIFY(form);
    QVERIFY2(form->ImgPreview->Picture().isNull(), "the preview shows what the game would: nothing");
    QCOMPARE(form->FileList->item(1)->toolTip(), message);
    QCOMPARE(m_boxes.size(), 0);

    const QStringList before = files::snapshot(m_prefix->prefix());
    apply(form);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].prompt, message);
    QCOMPARE(m_boxes[0].style, 48);
    QCOMPARE(m_boxes[0].title, QStringLiteral("SV Rail Vevevoz"));
    QCOMPARE(files::snapshot(m_prefix->prefix()), before);  // nothing staged, no package
    QVERIFY(!QFileInfo::exists(package()));
    QCOMPARE(form->FileList->FileName(), listName);
}

// ---- packed as they are ------------------------------------------------------------------------

void TestSkinJpeg::aBaselineSkinIsPackedByteForByte_data() {
    QTest::addColumn<QString>("skin");
    QTest::newRow("a baseline JPEG") << "baseline.jpg";
    QTest::newRow("a baseline JPEG with optimised Huffman tables") << "optimised.jpg";
    QTest::newRow("a greyscale JPEG") << "grey.jpg";
    QTest::newRow("an RGB JPEG without a colour transform") << "rgb.jpg";
    QTest::newRow("a baseline JPEG cut short in its scan, which the game shows with a warning")
        << "baseline-cut-in-scan.jpg";
}

void TestSkinJpeg::aBaselineSkinIsPackedByteForByte() {
    QFETCH(QString, skin);
    frmSVVevevoz* form = openWith(skin, QStringLiteral("Skin.jpg"));
    QVERIFY(form);
    QVERIFY2(!form->ImgPreview->Picture().isNull(), "previewed");
    QCOMPARE(form->FileList->item(1)->toolTip(), QString());
    apply(form);
    QCOMPARE(m_boxes.size(), 0);
    QVERIFY(!QFileInfo::exists(staging()));
    QCOMPARE(pythonzip::entry(package(), kRailgun), files::read(made(skin)));
}

// ---- converted ---------------------------------------------------------------------------------

void TestSkinJpeg::aProgressiveOrArithmeticSkinIsPackedAsBaselineOfTheSamePixels_data() {
    QTest::addColumn<QString>("skin");
    QTest::newRow("a progressive JPEG") << "progressive.jpg";
    QTest::newRow("an arithmetic-coded JPEG") << "arithmetic.jpg";
    QTest::newRow("a progressive arithmetic-coded JPEG") << "progressive-arithmetic.jpg";
    QTest::newRow("a progressive JPEG with restart markers") << "progressive-restarts.jpg";
    QTest::newRow("a progressive greyscale JPEG") << "progressive-grey.jpg";
    QTest::newRow("a progressive JPEG with a comment, EXIF, an ICC profile and a comment between its scans")
        << "progressive-markers.jpg";
    QTest::newRow("a progressive JPEG cut short in its scans, which the game shows with a warning")
        << "progressive-cut-in-scan.jpg";
}

void TestSkinJpeg::aProgressiveOrArithmeticSkinIsPackedAsBaselineOfTheSamePixels() {
    QFETCH(QString, skin);
    frmSVVevevoz* form = openWith(skin, QStringLiteral("Skin.jpg"));
    QVERIFY(form);
    QVERIFY2(!form->ImgPreview->Picture().isNull(), "previewed");
    QCOMPARE(form->FileList->item(1)->toolTip(), QString());
    apply(form);
    QCOMPARE(m_boxes.size(), 0);
    QVERIFY(!QFileInfo::exists(staging()));

    const QByteArray packed = pythonzip::entry(package(), kRailgun);
    QVERIFY(!packed.isEmpty());
    const QString packedPath = m_work->filePath(QStringLiteral("railgun1.jpg"));
    QVERIFY(files::write(packedPath, packed));
    const QByteArray pixels = djpeg(made(skin));
    QVERIFY(!pixels.isEmpty());
    QVERIFY2(djpeg(packedPath) == pixels, "djpeg decodes the same pixels from the package as from the skin");

    const QJsonObject original = markers(made(skin));
    const QJsonObject baseline = markers(packedPath);
    QCOMPARE(baseline.value("sof").toArray(), QJsonArray({"C0"}));
    QCOMPARE(baseline.value("scans").toInt(), 1);
    QVERIFY2(baseline.value("dht").toInt() >= 1, "Huffman tables");
    QCOMPARE(baseline.value("dac").toInt(), 0);
    QCOMPARE(baseline.value("jfif").toInt(), 1);
    QCOMPARE(baseline.value("markers").toArray(), original.value("markers").toArray());

    // The same bytes from a buffer, as a fuzz target would convert them.
    const QByteArray bytes = files::read(made(skin));
    QByteArray fromBuffer;
    const Result<void> written = JpegFile::writeBaseline(bytes.constData(), size_t(bytes.size()), [&](const void* p, size_t n) {
        fromBuffer.append(static_cast<const char*>(p), qsizetype(n));
        return true;
    });
    QVERIFY2(written, qPrintable(written.why()));
    QCOMPARE(fromBuffer, packed);

    serverFindsTheSkin();
}

void TestSkinJpeg::aSkinDamagedInALaterScanIsReportedAndLeavesNoStagingTree() {
    frmSVVevevoz* form = openWith(QStringLiteral("progressive-damaged-scan.jpg"), QStringLiteral("Broken.jpg"));
    QVERIFY(form);
    apply(form);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].prompt, QStringLiteral("481 Broken.jpg is damaged; save it again as a JPEG."));
    QCOMPARE(m_boxes[0].style, 0);
    QVERIFY(!QFileInfo::exists(package()));
    QVERIFY2(!QFileInfo::exists(staging()), "the staging tree this application made is gone again");
    QCOMPARE(rt::screenMousePointer(), int(rt::vbArrow));

    // So the next skin applies.
    QVERIFY(QFile::copy(made(QStringLiteral("baseline.jpg")), program(QStringLiteral("Skins/Fixed.jpg"))));
    form->FileList->Refresh();
    form->FileList->setListIndex(2);
    QCOMPARE(form->FileList->FileName(), QStringLiteral("Fixed.jpg"));
    apply(form);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(pythonzip::entry(package(), kRailgun), files::read(made(QStringLiteral("baseline.jpg"))));
}

// A progressive skin passes the check, and the conversion in the staging folder then meets a skin
// that can't be read part way (57) or a staged copy that can't be written (75, a file size limit):
// the error is reported, nothing is packed, and the staging tree is gone.
void TestSkinJpeg::aConversionThatCantReadOrWriteIsReportedAndLeavesNoStagingTree_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("report");
    QTest::newRow("the skin can't be read once the conversion has begun") << "read"
                                                                          << "57 Device I/O error";
    QTest::newRow("the converted copy can't be written: a file size limit") << "write"
                                                                            << "75 Path/File access error";
}

void TestSkinJpeg::aConversionThatCantReadOrWriteIsReportedAndLeavesNoStagingTree() {
    QFETCH(QString, failure);
    QFETCH(QString, report);
    frmSVVevevoz* form = openWith(QStringLiteral("progressive.jpg"), QStringLiteral("Skin.jpg"));
    QVERIFY(form);
    QVERIFY2(!form->ImgPreview->Picture().isNull(), "previewed: the skin passed the check");
    const QStringList before = files::snapshot(m_prefix->prefix());

    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto undo = [&] {
        g_unreadable.clear();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
    };
    const auto undoAtTheEnd = qScopeGuard(undo);
    if (failure == "read") {
        // Once the converted copy is begun (its file is there), no longer before.
        g_whenThere = QFile::encodeName(staging() + QStringLiteral("/weapons2/railgun/railgun1.jpg")).toStdString();
        g_unreadable =
            QFile::encodeName(QFileInfo(program(QStringLiteral("Skins/Skin.jpg"))).canonicalFilePath()).toStdString();
    } else {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const rlimit small{1024, limit.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    apply(form);
    undo();

    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].prompt, report);
    QCOMPARE(m_boxes[0].style, 0);
    QVERIFY2(!QFileInfo::exists(staging()), "the staging tree is gone");
    QVERIFY(!QFileInfo::exists(package()));
    QCOMPARE(files::snapshot(m_prefix->prefix()), before);
    QCOMPARE(rt::screenMousePointer(), int(rt::vbArrow));
}

QTEST_MAIN(TestSkinJpeg)
#include "tst_skinjpeg.moc"
