// The apply button, end to end on the offscreen platform: a fresh prefix and program folder per test,
// the real SVSkin1.dll, SVSkin2.dll and data pack, message boxes answered by a hook.
#include "archive/codemodule.h"
#include "fixtures/boxrecorder.h"
#include "fixtures/gameserver.h"
#include "fixtures/prefixfixture.h"
#include "fixtures/pythonzip.h"
#include "fixtures/skins.h"
#include "main/frmsvvevevoz.h"
#include "startup/windowowner.h"
#include "game/gamefinder.h"
#include "platform/system/library.h"
#include "platform/runtime/runtime.h"
#include "registry/register.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <zip.h>

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The failure tests delete or empty this key's INSTALLPATH value to leave the tool without a
// recorded game folder.
const QString kGameKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena");
// Ends in a slash, so a bare file name can be appended to give the full entry name in the package.
const QString kEntryFolder = QStringLiteral("models/weapons2/railgun/");
const QStringList& kPackageEntries = skins::kPackageEntries;

// What a test reads when a box shows.
struct Moment {
    // Both fields are read while the box is still showing. After the click returns the pointer is
    // back to the arrow, so reading them later would not tell whether the application was still
    // under way.
    QString lastMessage;  // CodeModule::LastMessage
    int pointer = -1;     // the screen's pointer
};

// One entry of an archive a test writes: a name, its bytes, and the DOS read-only mark.
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool readOnly = false;
};

// Builds the data packs and old packages the tests need. It returns false as soon as one entry
// can't be added, and then no archive is written, so callers wrap it in QVERIFY.
bool writeZip(const QString& path, const QList<ZipEntry>& entries) {
    int err = 0;
    // ZIP_TRUNCATE empties an archive that is already there, such as the real SVdata.dat, so the
    // entries given become its whole content instead of being added to the old ones.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return false;
    for (const ZipEntry& e : entries) {
        // The last argument, 0, tells libzip not to free the buffer. It belongs to the caller's
        // list, which has to stay alive and unchanged until zip_close.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        // A source that could not be made gives -1 as well, so both failures leave by the same
        // branch.
        const zip_int64_t idx = src ? zip_file_add(za, e.name.constData(), src, 0) : -1;
        if (idx < 0) {
            // libzip takes over the source only when zip_file_add succeeds, so after a failure it
            // is still ours to free. zip_discard then drops the archive without writing anything.
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        // The two values differ in the lowest bit, the DOS read-only mark: 0x20 without it, 0x21
        // with it. ReadOnlyFileInStaging relies on this to get a read-only file out of the data
        // pack.
        zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_DOS, e.readOnly ? 0x21 : 0x20);
    }
    return zip_close(za) == 0;  // the buffers are read here, while `entries` is alive
}

// Every entry of an archive, name to bytes; `ok` false when it can't be read whole.
QMap<QString, QByteArray> readZip(const QString& path, bool* ok = nullptr) {
    // A QMap sorts its keys, so tests compare keys() with lists in sorted order, whatever the
    // order in the archive. Two entries of one name would show as one key, with the bytes of the
    // later one.
    QMap<QString, QByteArray> out;
    // Set before anything can fail, so the early return for an archive that won't open already
    // reports failure.
    if (ok) *ok = false;
    int err = 0;
    // ZIP_CHECKCONS adds libzip's consistency checks, so an archive whose headers contradict each
    // other fails here instead of giving a partial listing.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) return out;
    bool good = true;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_file_t* f =
            zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(za, zip_uint64_t(i), 0) : nullptr;
        // An entry that can't be looked up or opened is left out of the map and clears the result,
        // but the loop goes on to the others.
        if (!f) {
            good = false;
            continue;
        }
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        // The entry must yield as many bytes as its header records; a short read or an error (-1)
        // clears the result. The buffer starts uninitialized, so its bytes count only when `ok`
        // comes back true.
        good = good && zip_fread(f, data.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(f);
        out.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(za);
    if (ok) *ok = good;
    return out;
}

}  // namespace

// QTest calls init() before and cleanup() after every test function and every data row, so none
// sees another's prefix, windows or boxes. A test prepares its files, opens the window with
// openWith(), presses the button with apply(), then judges the result by three things: the boxes
// recorded, the package read back with readZip(), and whether the staging folder is still there.
class TestSkinApplication : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theChosenSkinAndTheDataPackMakeThePackage_data();
    void theChosenSkinAndTheDataPackMakeThePackage();
    void applyingTwiceKeepsTheEntriesAndThePackagesOtherEntries();
    void theDataPacksFoldersAreDroppedAndItsOwnRailgunPictureWins();
    void failuresAreReportedAndLoseNothing_data();
    void failuresAreReportedAndLoseNothing();
    void applyHelpAndCloseDoNothingWhileAnApplicationRuns();
    void aPackageThatCantBeWrittenIsReportedAndKeptAsItWas_data();
    void aPackageThatCantBeWrittenIsReportedAndKeptAsItWas();
    void aSkinSpoiledWhileTheQuestionShowsIsRefusedByTheSecondLook();

private:
    QString game() const { return m_prefix->gameDir(); }
    QString package() const { return m_prefix->package(); }
    QString staging() const { return m_prefix->staging(); }
    QString program(const QString& name) const { return m_prefix->program(name); }
    // Loads and shows the main window and selects the skin `name` in its list.
    frmSVVevevoz* openWith(const QString& name);
    // The click is delivered before mouseClick returns, so the tests look at the package and the
    // boxes straight after this call without waiting for anything.
    void apply(frmSVVevevoz* form) { QTest::mouseClick(form->CmdApply, Qt::LeftButton); }

    // Replaced for each test. The path helpers above dereference it, so they work only between
    // init() and cleanup().
    std::unique_ptr<PrefixFixture> m_prefix;
    // Optional so that a test can put in a recorder with a callable of its own, as the test of the
    // spoiled skin does.
    std::optional<BoxRecorder<Moment>> m_boxes;
    QByteArray m_blue;
    QByteArray m_night;
};

void TestSkinApplication::init() {
    // When the registry names no game folder it is looked for in the player's folders: empty ones here.
    m_prefix = std::make_unique<PrefixFixture>(PrefixFixture::Options{true, true});
    QVERIFY(m_prefix->isValid());
    // Points the search at the prefix's own home, so a game installed on the machine running the
    // test can't be found by it. cleanup() sets it back to an empty string.
    GameFinder::setSystemRootForTesting(m_prefix->home());
    QVERIFY(m_prefix->addCompanions(PrefixFixture::Companions::Built));
    // The two pictures differ in colour and size, so a package holding the wrong skin can't pass
    // the comparison of bytes.
    m_blue = skins::jpeg(QColor(30, 60, 220), QSize(96, 96));
    m_night = skins::jpeg(QColor(10, 10, 40), QSize(80, 80));
    QVERIFY(files::write(program("Skins/Blue_Lightning.jpg"), m_blue));
    // The upper-case extension is deliberate: this skin has to be listed and applied like one
    // ending in .jpg.
    QVERIFY(files::write(program("Skins/Nightfall.JPG"), m_night));
    QVERIFY(m_prefix->installGame());
    // A working folder of its own, so a write relative to it would show.
    QVERIFY(m_prefix->enterWorkDir());
    // The callable runs each time a box shows, which is how a Moment holds the state during the
    // application and not after it.
    m_boxes.emplace([] { return Moment{CodeModule::LastMessage, rt::screenMousePointer()}; });
}

void TestSkinApplication::cleanup() {
    GameFinder::setSystemRootForTesting(QString());
    // The windows go first, while the prefix they were opened on still exists.
    for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
    // No event loop runs between tests, so objects waiting on deleteLater are destroyed here by
    // hand; otherwise they would live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_boxes.reset();
    m_prefix.reset();
}

// Returns null when the main window can't be loaded, so callers check it before use. A name the
// list lacks gives only a warning, and the test then fails on its own checks.
frmSVVevevoz* TestSkinApplication::openWith(const QString& name) {
    frmSVVevevoz* form = WindowOwner::LoadMainWindow();
    if (!form) return nullptr;
    form->Show();
    // The comparison is exact, letter case included: "Nightfall.JPG" is found, "Nightfall.jpg"
    // would not be.
    for (int i = 0; i < form->FileList->ListCount(); ++i)
        if (form->FileList->item(i)->text() == name) form->FileList->setListIndex(i);
    if (form->FileList->FileName() != name) qWarning("the list does not hold %s", qPrintable(name));
    return form;
}

void TestSkinApplication::theChosenSkinAndTheDataPackMakeThePackage_data() {
    QTest::addColumn<QString>("skin");
    QTest::newRow("a chosen skin becomes railgun1.jpg beside the data pack's files") << "Blue_Lightning.jpg";
    QTest::newRow("a skin with another name and an upper-case .JPG gives the same entries") << "Nightfall.JPG";
}

void TestSkinApplication::theChosenSkinAndTheDataPackMakeThePackage() {
    QFETCH(QString, skin);
    frmSVVevevoz* form = openWith(skin);
    QVERIFY(form);
    apply(form);

    QCOMPARE(m_boxes->messages().size(), 0);
    QCOMPARE(rt::screenMousePointer(), int(rt::vbArrow));
    QVERIFY2(!QFileInfo::exists(staging()), "C:\\Models is removed");
    bool ok = false;
    const auto entries = readZip(package(), &ok);
    QVERIFY2(ok, "libzip reads every entry of the package");
    QCOMPARE(entries.keys(), kPackageEntries);
    // Byte for byte: the skin goes into the package as it is, without being decoded and saved
    // again.
    QCOMPARE(entries.value(kEntryFolder + "railgun1.jpg"), files::read(program("Skins/" + skin)));
    QCOMPARE(form->FileList->FileName(), skin);  // the window keeps its selection

    QCOMPARE(pythonzip::entries(package()), kPackageEntries);  // and every entry's CRC is right

    // The game's own server finds the picture in the package.
    if (!gameserver::available()) QSKIP("the game's dedicated server is not installed");
    const QString out = gameserver::readPackage(package(), QStringLiteral("models/weapons2/railgun/railgun1.jpg"));
    QVERIFY2(gameserver::loadedFiles(out, 4), qPrintable(out));
    QVERIFY2(gameserver::found(out, QStringLiteral("models/weapons2/railgun/railgun1.jpg")), qPrintable(out));
}

void TestSkinApplication::applyingTwiceKeepsTheEntriesAndThePackagesOtherEntries() {
    const QByteArray other = "seta cg_railTrailTime 600\n";
    // A package of the tool's own (it holds the data pack's files), with an entry of another's added.
    QList<ZipEntry> old = {{"scripts/other.cfg", other}};
    for (const QString& name : kPackageEntries) old.append({name.toUtf8(), "old\n"});
    QVERIFY(writeZip(package(), old));
    frmSVVevevoz* form = openWith(QStringLiteral("Blue_Lightning.jpg"));
    QVERIFY(form);
    apply(form);
    // Read between the two applications, so that the second can be compared with it entry by
    // entry, bytes as well as names.
    const auto first = readZip(package());
    apply(form);
    bool ok = false;
    const auto second = readZip(package(), &ok);
    QVERIFY(ok);

    QCOMPARE(m_boxes->messages().size(), 0);
    QCOMPARE(second, first);
    // The foreign entry is appended last because keys() is sorted and "scripts/" comes after
    // "models/".
    const QStringList expected = kPackageEntries + QStringList{QStringLiteral("scripts/other.cfg")};
    QCOMPARE(second.keys(), expected);
    QCOMPARE(second.value(QStringLiteral("scripts/other.cfg")), other);
    QVERIFY(!QFileInfo::exists(staging()));
}

void TestSkinApplication::theDataPacksFoldersAreDroppedAndItsOwnRailgunPictureWins() {
    // The picture is staged before the data pack is extracted over it, so the pack's own
    // railgun1.jpg takes its place; of two files of one name the one extracted last remains.
    const QByteArray packPicture = skins::jpeg(QColor(200, 0, 0), QSize(16, 16));
    QVERIFY(
        writeZip(program("SVdata.dat"),
                 {{"a/trail.cfg", "first\n"}, {"textures/railgun1.jpg", packPicture}, {"b/c/trail.cfg", "last\n"}}));
    frmSVVevevoz* form = openWith(QStringLiteral("Blue_Lightning.jpg"));
    QVERIFY(form);
    apply(form);

    QCOMPARE(m_boxes->messages().size(), 0);
    const auto entries = readZip(package());
    // Three entries in the pack leave two in the package: "a/trail.cfg" and "b/c/trail.cfg" both
    // lose their folders and become one trail.cfg, and textures/railgun1.jpg takes the name of the
    // staged skin.
    QCOMPARE(entries.keys(), QStringList({kEntryFolder + "railgun1.jpg", kEntryFolder + "trail.cfg"}));
    QCOMPARE(entries.value(kEntryFolder + "railgun1.jpg"), packPicture);
    QCOMPARE(entries.value(kEntryFolder + "trail.cfg"), QByteArray("last\n"));
}

// Each value picks the damage done in the switch of failuresAreReportedAndLoseNothing(). The rows
// carry it as an int, which QTest's table takes without registering a type.
enum FailureCase {
    DataPackRemoved,
    NoStormvaultFolder,
    RegistryValueMissing,
    StagingFolderExists,
    ReadOnlyFileInStaging,
    NothingSelected,
    RegistryValueEmpty,
};

void TestSkinApplication::failuresAreReportedAndLoseNothing_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");  // a pattern; "library" for the library's collected text
    QTest::addColumn<bool>("stagingLeft");
    QTest::addColumn<QStringList>("entries");  // of the package; empty: no package
    // A library's text shows while the application goes on; a raised error after it ended.
    QTest::addColumn<bool>("underTheHourglass");

    const QString jpg = kEntryFolder + QStringLiteral("railgun1.jpg");
    // The one row that expects the hourglass under the box: the missing pack doesn't stop the
    // application, so the package is still made, with the skin as its only entry.
    QTest::newRow("the data pack removed after start shows the library's text and packs the skin alone")
        << int(DataPackRemoved) << 0 << "library" << false << QStringList{jpg} << true;
    QTest::newRow("a game folder without a Stormvault folder is looked for anew; found nowhere, nothing is written")
        << int(NoStormvaultFolder) << 64 << "^Quake III Arena was not found" << false << QStringList{} << false;
    // Four backslashes here match one in the message: the C++ literal halves them, then the
    // pattern does. The message runs over several lines, which ".*" can cross only because the
    // test sets DotMatchesEverythingOption.
    QTest::newRow("a missing game folder value, found nowhere, says how to record it with svreg; nothing is staged")
        << int(RegistryValueMissing) << 64
        << "^Quake III Arena was not found: .*the command beside this tool.*\n\n\".*/svreg\" add "
           "\"HKLM\\\\SOFTWARE\\\\Id\\\\Quake III Arena\" /v INSTALLPATH /t REG_SZ "
           "/d \"Z:\\\\.*\\\\home\\\\\\.q3a\" /f\n\nthen apply the skin again.$"
        << false << QStringList{} << false;
    QTest::newRow("an empty game folder value is looked for the same way, before anything is staged")
        << int(RegistryValueEmpty) << 64 << "^Quake III Arena was not found" << false << QStringList{} << false;
    // The only row where the staging folder remains, since it was there before the button was
    // pressed.
    QTest::newRow("an existing C:\\models is refused by the error report, named, and left as it was")
        << int(StagingFolderExists) << 0
        << "^75 Path/File access error: /.*/drive_c/models is in the way and was left as it is, since SV Rail "
           "Vevevoz did not make it\\. Move or rename it, then apply the skin again\\.$"
        << true << QStringList{} << false;
    // The package is expected whole, with locked.cfg and the skin, although an error is reported:
    // deleting the staging folder comes after packing, so its failure costs nothing.
    QTest::newRow("a read-only file in the staging folder fails the deletion, which is reported after the tree went")
        << int(ReadOnlyFileInStaging) << 0 << "^70 Permission denied$" << false
        << QStringList{kEntryFolder + "locked.cfg", jpg} << false;
    QTest::newRow("with no skin selected the button asks for one and does nothing else")
        << int(NothingSelected) << 64 << "^Choose a skin" << false << QStringList{} << false;
}

void TestSkinApplication::failuresAreReportedAndLoseNothing() {
    QFETCH(int, failure);
    QFETCH(int, style);
    QFETCH(QString, text);
    QFETCH(bool, stagingLeft);
    QFETCH(QStringList, entries);
    QFETCH(bool, underTheHourglass);

    frmSVVevevoz* form = openWith(QStringLiteral("Nightfall.JPG"));
    QVERIFY(form);
    // The damage is done after the window has opened with everything in place, so it is the apply
    // button that has to notice it, not the start of the program.
    switch (failure) {
    case DataPackRemoved: QVERIFY(QFile::remove(program("SVdata.dat"))); break;
    case NoStormvaultFolder: QVERIFY(QDir(game() + "/Stormvault").removeRecursively()); break;
    case RegistryValueMissing:
        QVERIFY(Register::DeleteRegValue(kGameKey, QStringLiteral("INSTALLPATH")).toBool());
        break;
    case RegistryValueEmpty:
        QVERIFY(Register::WriteRegString(kGameKey, QStringLiteral("INSTALLPATH"), QString()).toBool());
        break;
    case StagingFolderExists:
        QVERIFY(files::write(staging() + "/weapons2/railgun/railgun1.jpg", "the player's own\n"));
        QVERIFY(files::write(staging() + "/notes.txt", "keep me\n"));
        break;
    case ReadOnlyFileInStaging:
        QVERIFY(writeZip(program("SVdata.dat"), {{"locked.cfg", "// read-only\n", true}}));
        break;
    case NothingSelected: form->FileList->setListIndex(-1); break;
    }
    // Taken after the damage and before the click, so a difference found later is the
    // application's doing.
    const QStringList before = files::snapshot(m_prefix->prefix());
    apply(form);

    // Exactly one box: a failure must neither pass in silence nor be reported twice.
    QCOMPARE(m_boxes->messages().size(), 1);
    const auto& box = m_boxes->messages().first();
    QCOMPARE(box.style, style);
    QCOMPARE(box.title, QStringLiteral("SV Rail Vevevoz"));
    if (text == QLatin1String("library")) {
        QVERIFY2(!box.prompt.isEmpty(), "the library said why");
        // The library's wording isn't fixed here; the box has to show what LastMessage held at
        // that moment.
        QCOMPARE(box.prompt, box.seen.lastMessage);
    } else {
        QVERIFY2(box.prompt.contains(QRegularExpression(text, QRegularExpression::DotMatchesEverythingOption)),
                 qPrintable(box.prompt));
    }
    // Compared as a bool, so rows with false also demand that the hourglass was already gone when
    // the box showed.
    QCOMPARE(box.seen.pointer == int(rt::vbHourglass), underTheHourglass);
    QCOMPARE(rt::screenMousePointer(), int(rt::vbArrow));
    QVERIFY(rt::Form::Find<frmSVVevevoz>());

    QCOMPARE(QFileInfo::exists(staging()), stagingLeft);
    // An empty list means that no package file may exist at all, which is stricter than a package
    // without entries.
    if (entries.isEmpty())
        QVERIFY2(!QFileInfo::exists(package()), "no package was written");
    else
        QCOMPARE(readZip(package()).keys(), entries);
    // The working folder starts empty, so a file written by a relative path would turn up here.
    QCOMPARE(QDir(m_prefix->workDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    switch (failure) {
    case NoStormvaultFolder:
        // The game folder itself stays, and the removed Stormvault folder must not be made again
        // in it.
        QCOMPARE(QDir(game()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        break;
    case RegistryValueMissing:
    case RegistryValueEmpty:
    case StagingFolderExists:
    case NothingSelected:
        // These four are refused before any work, so the whole prefix must match. The two cases
        // left to default do write a package, so a comparison would fail for them.
        QCOMPARE(files::snapshot(m_prefix->prefix()), before);  // nothing staged or written anywhere
        break;
    default: break;
    }
}

void TestSkinApplication::applyHelpAndCloseDoNothingWhileAnApplicationRuns() {
    frmSVVevevoz* form = openWith(QStringLiteral("Blue_Lightning.jpg"));
    QVERIFY(form);
    // The zip library's print callback lets this timer run in the middle of the application.
    bool ranInside = false;
    int pointerInside = -1;
    // Starts as true, the failing value, so the test can't pass if the timer never runs.
    bool closed = true;
    // Queued before the click, the timer fires only once events are processed. The staging folder
    // existing at that moment proves the presses fall inside the application and not after it.
    QTimer::singleShot(0, form, [&] {
        ranInside = QFileInfo::exists(staging());
        pointerInside = rt::screenMousePointer();
        QTest::mouseClick(form->CmdApply, Qt::LeftButton);
        QTest::mouseClick(form->CmdHelp, Qt::LeftButton);
        QTest::mouseClick(form->CmdClose, Qt::LeftButton);
        closed = form->close();
    });
    apply(form);

    QVERIFY2(ranInside, "the presses came while the staging tree existed");
    QCOMPARE(pointerInside, int(rt::vbHourglass));
    QVERIFY2(!closed, "the window refused to close");
    QCOMPARE(m_boxes->messages().size(), 0);
    // Only the main window is loaded, so the press on Help opened nothing.
    QCOMPARE(rt::Form::loadedForms(), QList<rt::Form*>{form});
    QVERIFY(form->isLoaded() && form->isVisible());
    QCOMPARE(readZip(package()).keys(), kPackageEntries);
    QVERIFY(!QFileInfo::exists(staging()));
    QCOMPARE(rt::screenMousePointer(), int(rt::vbArrow));

    // Once the application is over, the buttons work again.
    apply(form);
    QCOMPARE(m_boxes->messages().size(), 0);
    // The same call was refused during the application, so this shows that the refusal ends with
    // it.
    QVERIFY(form->close());
    QVERIFY(!form->isLoaded());
}

// The package writer's failures: the zip library's reason shown as it said it, the file in the
// package's place unchanged, and the staging tree gone. A file that is no ZIP is asked about first
// (style 48 + Yes/No); the recorder's answer is No.
void TestSkinApplication::aPackageThatCantBeWrittenIsReportedAndKeptAsItWas_data() {
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("style");
    // Written as a pattern: doubled backslashes stand for single ones and the dot is escaped, so
    // it matches C:\Quake III Arena\Stormvault\PakSkin.pk3 and nothing looser.
    const QString archive = QStringLiteral("C:\\\\Quake III Arena\\\\Stormvault\\\\PakSkin\\.pk3");
    QTest::newRow("a read-only package, even for root, is refused and kept")
        << "read-only"
        << "zip error: could not write the archive " + archive + ": it is read-only" << 0;
    QTest::newRow("a folder named PakSkin.pk3 is refused and kept with what it holds")
        << "folder"
        << "zip error: could not write the archive " + archive + ": it is a folder" << 0;
    // The style is 48 + 4, the 4 being the Yes/No buttons. The pattern covers only the line ending
    // in the colon, with the parentheses escaped to be taken literally.
    QTest::newRow("a file that is no ZIP is asked about first, and kept on No")
        << "no ZIP"
        << "The game's Stormvault folder holds a PakSkin.pk3 that is no ZIP archive \\(cut short or damaged\\), so "
           "the game can't load it:"
        << 52;
}

void TestSkinApplication::aPackageThatCantBeWrittenIsReportedAndKeptAsItWas() {
    QFETCH(QString, inTheWay);
    QFETCH(QString, reason);
    QFETCH(int, style);
    if (inTheWay == "no ZIP") {
        // The first four bytes are the signature a ZIP entry begins with, but no directory of
        // entries follows, so the file looks like a ZIP at its start and still can't be opened as
        // one.
        QVERIFY(files::write(package(), "PK\3\4 cut short by another program's crash"));
    } else if (inTheWay == "read-only") {
        QVERIFY(writeZip(package(), {{"scripts/other.cfg", "seta cg_railTrailTime 600\n"}}));
        QVERIFY(::chmod(QFile::encodeName(package()).constData(), 0444) == 0);  // no owner write bit
    } else {
        // Writing a file below the package's path turns PakSkin.pk3 into a folder that isn't
        // empty, and the snapshot then shows whether its content survived.
        QVERIFY(files::write(package() + "/notes.txt", "the player's own\n"));
    }
    const QStringList before = files::snapshot(game());
    frmSVVevevoz* form = openWith(QStringLiteral("Blue_Lightning.jpg"));
    QVERIFY(form);
    apply(form);

    // On No the application has to end quietly, without a second box after the question.
    QCOMPARE(m_boxes->messages().size(), 1);
    const auto& box = m_boxes->messages().first();
    // MultilineOption lets ^ and $ match at line ends, so the reason must fill one whole line of
    // the prompt while other lines may stand around it.
    QVERIFY2(box.prompt.contains(QRegularExpression("^" + reason + "$", QRegularExpression::MultilineOption)),
             qPrintable(box.prompt));
    // The question about a damaged file has a style of its own and isn't the library's text, so
    // only the plain reports are compared with LastMessage.
    if (style == 0) QCOMPARE(box.prompt, box.seen.lastMessage);
    QCOMPARE(box.style, style);
    QCOMPARE(files::snapshot(game()), before);  // no temporary file beside it either
    QVERIFY2(!QFileInfo::exists(staging()), "the staging tree is gone");
    QCOMPARE(rt::screenMousePointer(), int(rt::vbArrow));
}

// The skin is checked when the button is pressed and looked at again when it is staged: one that
// the player spoils while the question about the game folder shows is refused then, with the
// check's own words, and nothing is packed.
void TestSkinApplication::aSkinSpoiledWhileTheQuestionShowsIsRefusedByTheSecondLook() {
    // Without the recorded folder the tool searches the home set in init(), where the next line
    // puts a game folder to be found. That brings up the question during which the skin can be
    // spoiled.
    QVERIFY(Register::DeleteRegValue(kGameKey, QStringLiteral("INSTALLPATH")).toBool());
    QVERIFY(QDir().mkpath(m_prefix->home() + "/.q3a/Stormvault"));
    frmSVVevevoz* form = openWith(QStringLiteral("Nightfall.JPG"));
    QVERIFY(form);
    bool spoiled = false;
    // Replaces the recorder from init() with one that acts when a box shows. The first box is the
    // question, so the skin is overwritten between the two checks; `spoiled` keeps the second box
    // from writing again. The file keeps its .JPG name and gets the eight bytes every PNG starts
    // with, so only a look at its content can refuse it.
    m_boxes.emplace([&] {
        // A PNG saved over the skin, as the question waits.
        if (!spoiled) spoiled = files::write(program("Skins/Nightfall.JPG"), QByteArray("\x89PNG\r\n\x1a\n", 8));
        return Moment{};
    });
    // Yes is needed to get as far as staging; on No the second look would never be reached.
    m_boxes->answerMessages({rt::vbYes});
    apply(form);

    QVERIFY(spoiled);
    // The order counts: the question first, then the refusal. The refusal coming second shows that
    // the skin passed the check made at the press.
    QCOMPARE(m_boxes->prompts(), (QStringList{"Quake III Arena was found in\n\n" + m_prefix->home() +
                                                  "/.q3a\n\nPut the skin in its Stormvault folder, and use this "
                                                  "game folder from now on?",
                                              "481 Nightfall.JPG is not a JPEG picture; save it as a JPEG."}));
    QVERIFY2(!QFileInfo::exists(m_prefix->home() + "/.q3a/Stormvault/PakSkin.pk3"), "nothing was packed");
    QVERIFY2(!QFileInfo::exists(staging()), "the staging tree is gone");
}

// QTEST_MAIN makes a QApplication, which the widgets of the main window need; the guiless variant
// would not do here.
QTEST_MAIN(TestSkinApplication)
#include "tst_skinapplication.moc"
