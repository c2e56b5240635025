// What the railgun wears, on the offscreen platform with the real libraries and data pack: the mark on
// the skin the game's PakSkin.pk3 was made from, the game's own railgun as the list's first entry (its
// preview from the game's paks, and applying it), and a PakSkin.pk3 the tool did not make, asked about
// and kept. The kill -9 cases run the windowless steps in a child process (this program with --apply).
#include "fixtures/boxrecorder.h"
#include "fixtures/files.h"
#include "fixtures/applychild.h"
#include "fixtures/killchild.h"
#include "fixtures/prefixfixture.h"
#include "fixtures/skins.h"
#include "game/gamefolder.h"
#include "game/verdict.h"
#include "main/frmsvvevevoz.h"
#include "game/gamefinder.h"
#include "skin/gamepackage.h"
#include "skin/skinapplication.h"
#include "platform/system/files.h"
#include "platform/runtime/runtime.h"
#include "registry/register.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <zip.h>

#include <signal.h>

#include <cstring>
#include <memory>
#include <optional>

namespace {

using skins::kPackageEntries;
const QString kSkinEntry = skins::kRailgun;
const QString kRecordKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\svrail");
// The progressive skin, named outside ASCII: its name goes through the registry's record.
const QString kProgressive = QStringLiteral("Зелёный прогрессивный.jpg");

// A solid JPEG, baseline or progressive; `mebibytes` of comment segments make it large.
QByteArray jpeg(QColor colour, int size = 64, bool progressive = false, int mebibytes = 0) {
    QByteArray bytes = skins::jpeg(colour, QSize(size, size));
    if (progressive) {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.write(image);
    }
    return mebibytes > 0 ? skins::padded(bytes, mebibytes) : bytes;
}

using Entries = QList<std::pair<QByteArray, QByteArray>>;

bool writeZip(const QString& path, const Entries& entries) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return false;
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = src ? zip_file_add(za, name.constData(), src, 0) : -1;
        if (index < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);  // bytes a test can find and turn
    }
    return zip_close(za) == 0;
}

// Every entry of an archive, name to bytes, as libzip reads it; empty when it can't be read.
QMap<QString, QByteArray> readZip(const QString& path) {
    QMap<QString, QByteArray> out;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_file_t* f =
            zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(za, zip_uint64_t(i), 0) : nullptr;
        if (!f) continue;
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        if (zip_fread(f, data.data(), st.size) == zip_int64_t(st.size)) out.insert(QString::fromUtf8(st.name), data);
        zip_fclose(f);
    }
    zip_close(za);
    return out;
}

// A package as the tool makes it, with `skin` as its picture.
Entries ourPackage(const QByteArray& skin) {
    Entries entries{{kSkinEntry.toUtf8(), skin}};
    for (const QString& name : kPackageEntries.mid(1)) entries.append({name.toUtf8(), "from the data pack\n"});
    return entries;
}

// Where the game's dedicated server finds the railgun's texture among the paks of `paks` (host paths
// in a game folder's baseq3 and Stormvault folders, which the server's base folder and mod folder
// get): the file name of the pak it names, or what it said when it names none.
QString serverFinds(const QStringList& paks) {
    const QString server = QStringLiteral("/usr/lib/ioquake3/ioq3ded");
    if (!QFileInfo(server).isExecutable()) return QString();
    QTemporaryDir t;
    const QString base = t.path() + "/base/sbase", mod = t.path() + "/base/Stormvault";
    QDir().mkpath(base);
    QDir().mkpath(mod);
    files::write(base + "/default.cfg", "// stand-alone\n");
    for (const QString& pak : paks) {
        const bool inMod = QFileInfo(pak).dir().dirName().compare("Stormvault", Qt::CaseInsensitive) == 0;
        QFile::copy(pak, (inMod ? mod : base) + "/" + QFileInfo(pak).fileName());
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(server, {"+set", "dedicated", "1", "+set", "net_enabled", "0", "+set", "com_basegame", "sbase", "+set",
                     "fs_basepath", t.path() + "/base", "+set", "fs_homepath", t.path() + "/home", "+set", "fs_game",
                     "Stormvault", "+which", kSkinEntry, "+quit"});
    if (!p.waitForFinished(30000)) p.kill();
    const QString said = QString::fromUtf8(p.readAll());
    const auto found = QRegularExpression(QStringLiteral("found in \".*/([^/\"]+)\"")).match(said);
    return found.hasMatch() ? found.captured(1) : said;
}

}  // namespace

class TestGamePackage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theMarkFollowsWhatTheGameWearsThroughAppliesAndStarts();
    void theMarkIsWhereThePackageLeads_data();
    void theMarkIsWhereThePackageLeads();
    void theGameOwnRailgunIsTheFirstEntryAndNoFile();
    void theGameOwnRailgunPreviewsTheGamesTexture_data();
    void theGameOwnRailgunPreviewsTheGamesTexture();
    void applyingTheGameOwnRailgunRemovesOnlyTheToolsPackage_data();
    void applyingTheGameOwnRailgunRemovesOnlyTheToolsPackage();
    void aPackageOfSomeoneElsesIsAskedAboutAndKept_data();
    void aPackageOfSomeoneElsesIsAskedAboutAndKept();
    void aKeptPackageIsPutBackWhenNoNewOneIsWritten();
    void aKillAtAnyMomentLosesNeitherPackage_data();
    void aKillAtAnyMomentLosesNeitherPackage();

private:
    QString package() const { return m_prefix->package(); }
    QString stormvault() const { return m_prefix->gameDir() + QStringLiteral("/Stormvault"); }
    QString skin(const QString& name) const { return m_prefix->program("Skins/" + name); }
    frmSVVevevoz* open();
    // Selects the entry named `name` (the game's own railgun by its caption); whether it is there.
    static bool select(frmSVVevevoz* form, const QString& name);
    static void apply(frmSVVevevoz* form) { QTest::mouseClick(form->CmdApply, Qt::LeftButton); }
    // The name of the entry that carries the mark, or "-" when none does.
    static QString marked(frmSVVevevoz* form);
    static void reopen(frmSVVevevoz*& form);

    std::unique_ptr<PrefixFixture> m_prefix;
    std::optional<BoxRecorder<>> m_boxes;
    QByteArray m_blue, m_red, m_progressive;
};

void TestGamePackage::init() {
    m_prefix = std::make_unique<PrefixFixture>(PrefixFixture::Options{true, true});
    QVERIFY(m_prefix->isValid());
    GameFinder::setSystemRootForTesting(m_prefix->home());
    QVERIFY(m_prefix->addCompanions(PrefixFixture::Companions::Built));
    QVERIFY(m_prefix->installGame());
    QVERIFY(m_prefix->enterWorkDir());
    m_blue = jpeg(QColor(30, 60, 220));
    m_red = jpeg(QColor(220, 40, 30));
    m_progressive = jpeg(QColor(40, 200, 60), 96, true);
    QVERIFY(m_progressive.contains("\xFF\xC2"));
    QVERIFY(files::write(skin("Blue.jpg"), m_blue));
    QVERIFY(files::write(skin("Red.jpg"), m_red));
    QVERIFY(files::write(skin(kProgressive), m_progressive));
    m_boxes.emplace();
}

void TestGamePackage::cleanup() {
    GameFinder::setSystemRootForTesting(QString());
    for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_boxes.reset();
    m_prefix.reset();
}

frmSVVevevoz* TestGamePackage::open() {
    frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
    if (form) form->Show();
    return form;
}

bool TestGamePackage::select(frmSVVevevoz* form, const QString& name) {
    for (int i = 0; i < form->FileList->ListCount(); ++i)
        if (form->FileList->item(i)->text() == name) form->FileList->setListIndex(i);
    return form->FileList->ListIndex() >= 0 && form->FileList->item(form->FileList->ListIndex())->text() == name;
}

QString TestGamePackage::marked(frmSVVevevoz* form) {
    // The mark is looked for once the registry's files are read, on another thread.
    if (!QTest::qWaitFor([form] { return !form->WornSkinPending(); }, 10000)) return QStringLiteral("(pending)");
    const int row = form->WornIndex();
    return row < 0 ? QStringLiteral("-") : form->FileList->item(row)->text();
}

void TestGamePackage::reopen(frmSVVevevoz*& form) {
    form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = rt::Form::Load<frmSVVevevoz>();
    form->Show();
}

void TestGamePackage::theMarkFollowsWhatTheGameWearsThroughAppliesAndStarts() {
    const QString own = frmSVVevevoz::gameOwnRailgun();
    frmSVVevevoz* form = open();
    QVERIFY(form);
    QCOMPARE(marked(form), own);  // no package yet
    QVERIFY(form->FileList->item(0)->toolTip().startsWith(QStringLiteral("Your railgun wears the game's own skin")));

    QVERIFY(select(form, QStringLiteral("Blue.jpg")));
    apply(form);
    QCOMPARE(marked(form), QStringLiteral("Blue.jpg"));
    // What it wears, and once where the player looks, what a pure server does with it.
    QCOMPARE(form->FileList->item(form->WornIndex())->toolTip(),
             QStringLiteral("Your railgun wears this skin now.\n") + GameVerdict::pureServers());
    QVERIFY2(!form->FileList->item(0)->toolTip().contains(QStringLiteral("wears")),
             "the old mark's words went with it");
    reopen(form);
    QCOMPARE(marked(form), QStringLiteral("Blue.jpg"));

    QVERIFY(select(form, QStringLiteral("Red.jpg")));
    apply(form);
    QCOMPARE(marked(form), QStringLiteral("Red.jpg"));

    // A converted skin's picture is not the file's: the registry's record leads back to it.
    QVERIFY(select(form, kProgressive));
    apply(form);
    QCOMPARE(marked(form), kProgressive);
    QCOMPARE(Register::ReadRegString(kRecordKey, QStringLiteral("SkinName")).toString(), kProgressive);
    QVERIFY(readZip(package()).value(kSkinEntry) != m_progressive);
    reopen(form);
    QCOMPARE(marked(form), kProgressive);

    QVERIFY(select(form, own));
    apply(form);
    QVERIFY(!QFileInfo::exists(package()));
    QCOMPARE(marked(form), own);
    reopen(form);
    QCOMPARE(marked(form), own);
    QCOMPARE(m_boxes->messages().size(), 0);
}

enum Setup {
    NoGameFolder,
    NoPackage,
    SkinPacked,
    TwinSkins,
    SameSizeOtherBytes,
    NoPicture,
    NotZip,
    ConvertedWithRecord,
    ConvertedFileChanged,
    RecordOfAnotherPackage,
    RecordCutShort,
    OtherToolsPackageInCapitals,
};

void TestGamePackage::theMarkIsWhereThePackageLeads_data() {
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("expected");  // "*" the game's own railgun, "" nothing
    QTest::newRow("no game folder known: no mark") << int(NoGameFolder) << "";
    QTest::newRow("no package: the game's own railgun") << int(NoPackage) << "*";
    QTest::newRow("a skin packed as it is: that skin") << int(SkinPacked) << "Red.jpg";
    QTest::newRow("two skins of the same bytes: the first in the list") << int(TwinSkins) << "Blue.jpg";
    QTest::newRow("a packed picture of a skin's size but other bytes: no mark") << int(SameSizeOtherBytes) << "";
    QTest::newRow("a package without railgun1.jpg: the game's own railgun, which the game then shows")
        << int(NoPicture) << "*";
    QTest::newRow("a package that is no ZIP: the game's own railgun, since the game can't load it")
        << int(NotZip) << "*";
    QTest::newRow("a converted skin, found through its record") << int(ConvertedWithRecord) << kProgressive;
    QTest::newRow("a converted skin whose file changed since: no mark") << int(ConvertedFileChanged) << "";
    QTest::newRow("a record of an earlier package: the skin the package's bytes lead to")
        << int(RecordOfAnotherPackage) << "Red.jpg";
    QTest::newRow("a record cut short before the packed picture: no mark") << int(RecordCutShort) << "";
    QTest::newRow("another tool's package naming the picture in capitals: the skin the game shows")
        << int(OtherToolsPackageInCapitals) << "Blue.jpg";
}

void TestGamePackage::theMarkIsWhereThePackageLeads() {
    QFETCH(int, setup);
    QFETCH(QString, expected);
    QString gameFolder = QStringLiteral("C:\\Quake III Arena");
    const QByteArray converted = jpeg(QColor(40, 200, 60), 96);  // what a conversion might have packed
    auto record = [&](const QByteArray& packed, bool whole) {
        QVERIFY(Register::CreateRegKey(kRecordKey).toBool());
        QVERIFY(Register::WriteRegString(kRecordKey, "SkinName", kProgressive).toBool());
        const quint32 crc = ZipDirectory::crc32(0, m_progressive.constData(), size_t(m_progressive.size()));
        QVERIFY(Register::WriteRegString(kRecordKey, "SkinFile",
                                         QStringLiteral("%1 %2").arg(m_progressive.size()).arg(crc, 8, 16, QChar('0')))
                    .toBool());
        if (!whole) return;
        const quint32 packedCrc = ZipDirectory::crc32(0, packed.constData(), size_t(packed.size()));
        QVERIFY(Register::WriteRegString(kRecordKey, "PackedSkin",
                                         QStringLiteral("%1 %2").arg(packed.size()).arg(packedCrc, 8, 16, QChar('0')))
                    .toBool());
    };
    switch (setup) {
    case NoGameFolder:
        gameFolder.clear();
        QVERIFY(writeZip(package(), ourPackage(m_red)));
        break;
    case NoPackage: break;
    case SkinPacked: QVERIFY(writeZip(package(), ourPackage(m_red))); break;
    case TwinSkins:
        QVERIFY(files::write(skin("Twin.jpg"), m_blue));
        QVERIFY(writeZip(package(), ourPackage(m_blue)));
        break;
    case SameSizeOtherBytes: {
        QByteArray other = m_red;
        other[other.size() - 3] = char(other[other.size() - 3] ^ 0x55);
        QVERIFY(writeZip(package(), ourPackage(other)));
        break;
    }
    case NoPicture: QVERIFY(writeZip(package(), ourPackage(m_red).mid(1))); break;
    case NotZip: QVERIFY(files::write(package(), m_red)); break;
    case ConvertedWithRecord:
        QVERIFY(writeZip(package(), ourPackage(converted)));
        record(converted, true);
        break;
    case ConvertedFileChanged:
        QVERIFY(writeZip(package(), ourPackage(converted)));
        record(converted, true);
        QVERIFY(files::write(skin(kProgressive), jpeg(QColor(0, 0, 0), 96, true)));
        break;
    case RecordOfAnotherPackage:
        QVERIFY(writeZip(package(), ourPackage(m_red)));
        record(converted, true);
        break;
    case RecordCutShort:
        QVERIFY(writeZip(package(), ourPackage(converted)));
        record(converted, false);
        break;
    case OtherToolsPackageInCapitals:
        QVERIFY(writeZip(package(), {{"Models/Weapons2/Railgun/RAILGUN1.JPG", m_blue}, {"scripts/x.shader", "x"}}));
        break;
    }
    const QString skins = m_prefix->program(QStringLiteral("Skins"));
    const GamePackage::Worn worn = GamePackage::worn(gameFolder, skins, rt::findFileEntries(skins + "/*.jpg"));
    QCOMPARE(worn.gameOwn ? QStringLiteral("*") : worn.skin, expected);

    // The window shows the same (the registry's game folder: none for the first row).
    if (setup == NoGameFolder) QVERIFY(Register::DeleteRegValue(GameFolder::kKey, "INSTALLPATH").toBool());
    frmSVVevevoz* form = open();
    QVERIFY(form);
    const QString shown = marked(form);
    QCOMPARE(shown == frmSVVevevoz::gameOwnRailgun() ? QStringLiteral("*")
             : shown == "-"                          ? QString()
                                                     : shown,
             expected);
}

void TestGamePackage::theGameOwnRailgunIsTheFirstEntryAndNoFile() {
    // Names that sort before any letter, in other scripts, and one that looks like the entry.
    const QStringList names = {"!.jpg",     "0.jpg", " space.jpg", "AAA.jpg", "Äpfel.jpg", "Game's own railgun.jpg",
                               "ゲーム.jpg"};
    for (const QString& name : names) QVERIFY(files::write(skin(name), m_blue));
    frmSVVevevoz* form = open();
    QVERIFY(form);
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(form->FileList->item(0)->text(), frmSVVevevoz::gameOwnRailgun());
        QCOMPARE(form->FileList->ListCount(), names.size() + 3 + 1);
        form->FileList->setListIndex(0);
        QVERIFY(form->FileList->HeadSelected());
        QCOMPARE(form->FileList->FileName(), QString());
        form->FileList->Refresh();  // read again: still first
    }
    // Applied, it is no skin file: no JPEG check, nothing staged, and with no package nothing written.
    form->FileList->setListIndex(0);
    const QStringList before = files::snapshot(m_prefix->prefix());
    apply(form);
    QCOMPARE(m_boxes->messages().size(), 0);
    QCOMPARE(files::snapshot(m_prefix->prefix()), before);
}

void TestGamePackage::theGameOwnRailgunPreviewsTheGamesTexture_data() {
    // "name:colour", "name:-" without the texture, "name:damaged"; in baseq3, or in Stormvault when the
    // name begins with "Stormvault/".
    QTest::addColumn<QStringList>("paks");
    QTest::addColumn<QString>("shown");     // the colour previewed, or "" for none
    QTest::addColumn<QString>("tip");       // in the entry's tool tip
    QTest::newRow("pak0 and pak2 both hold it: pak2's, as the game takes the pak that sorts last")
        << QStringList{"pak0.pk3:#20a040", "pak1.pk3:-", "pak2.pk3:#c03020"} << "#c03020"
        << "";
    QTest::newRow("names compare without regard to case, as the game's do: PAK1.PK3 after pak0")
        << QStringList{"pak0.pk3:#20a040", "PAK1.PK3:#3050c0"} << "#3050c0"
        << "";
    QTest::newRow("pak10 sorts before pak2, character by character")
        << QStringList{"pak10.pk3:#20a040", "pak2.pk3:#c03020"} << "#c03020"
        << "";
    QTest::newRow("only pak0 holds it: pak0's") << QStringList{"pak0.pk3:#20a040", "pak2.pk3:-"} << "#20a040"
                                                << "";
    QTest::newRow("every .pk3 counts, not only pak*.pk3: zz-hd.pk3 sorts after pak0")
        << QStringList{"pak0.pk3:#20a040", "zz-hd.pk3:#3050c0"} << "#3050c0"
        << "";
    QTest::newRow("the mod folder's paks over baseq3's, whatever their names")
        << QStringList{"zzz.pk3:#20a040", "Stormvault/aaa.pk3:#c03020"} << "#c03020"
        << "";
    QTest::newRow("the tool's own PakSkin.pk3 stands aside: the game's own texture under it")
        << QStringList{"pak0.pk3:#20a040", "Stormvault/PakSkin.pk3:#c03020"} << "#20a040"
        << "";
    QTest::newRow("a pak the game can't open is passed over, as the game passes over it")
        << QStringList{"pak0.pk3:#20a040", "pak9.pk3:nozip"} << "#20a040"
        << "";
    QTest::newRow("a progressive texture, which the original game can't load: no picture, the tool tip says why")
        << QStringList{"pak0.pk3:progressive"} << ""
        << "The railgun's texture in pak0.pk3 is a progressive or arithmetic-coded JPEG";
    QTest::newRow("a PNG named railgun1.jpg: no picture, the tool tip says why")
        << QStringList{"pak0.pk3:png"} << ""
        << "The railgun's texture in pak0.pk3 is not a JPEG picture";
    QTest::newRow("no pak: no picture, and the tool tip says why")
        << QStringList{} << ""
        << "No picture: the game's Stormvault and baseq3 folders hold no .pk3";
    QTest::newRow("paks without the texture: no picture, the tool tip names it")
        << QStringList{"pak0.pk3:-"} << ""
        << "holds\nthe railgun's texture (models/weapons2/railgun/railgun1.jpg)";
    QTest::newRow("the texture damaged in the pak the game takes: no picture from an earlier one")
        << QStringList{"pak0.pk3:#20a040", "pak2.pk3:damaged"} << ""
        << "texture in pak2.pk3 can't be read";
    QTest::newRow("no game folder known yet: no picture, the tool tip says so")
        << QStringList{"pak0.pk3:#20a040", "no game folder"} << ""
        << "the game folder is not known yet";
}

void TestGamePackage::theGameOwnRailgunPreviewsTheGamesTexture() {
    QFETCH(QStringList, paks);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    QStringList written;
    for (const QString& pak : paks) {
        if (pak == QLatin1String("no game folder")) {
            QVERIFY(Register::DeleteRegValue(GameFolder::kKey, "INSTALLPATH").toBool());
            continue;
        }
        QString name = pak.section(':', 0, 0);
        const QString what = pak.section(':', 1);
        const bool inMod = name.startsWith(QLatin1String("Stormvault/"));
        if (inMod) name = name.mid(11);
        const QString baseq3 = inMod ? stormvault() + "/" : m_prefix->gameDir() + "/baseq3/";
        Entries entries{{"scripts/other.shader", "x"}};
        if (what == QLatin1String("damaged")) {
            const QByteArray bad = jpeg(Qt::black, 64, false, 1);  // random bytes in its comments
            entries.append({kSkinEntry.toUtf8(), bad});
            QVERIFY(writeZip(baseq3 + name, entries));
            // One byte of the stored picture turned, so its CRC no longer holds.
            QFile f(baseq3 + name);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray all = f.readAll();
            const qsizetype at = all.indexOf(bad.mid(5000, 32));
            QVERIFY(at > 0);
            all[at] = char(all[at] ^ 0xFF);
            f.seek(0);
            f.write(all);
        } else if (what == QLatin1String("progressive")) {
            entries.append({kSkinEntry.toUtf8(), jpeg(QColor(40, 90, 200), 64, true)});
            QVERIFY(writeZip(baseq3 + name, entries));
        } else if (what == QLatin1String("png")) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
            entries.append({kSkinEntry.toUtf8(), png});
            QVERIFY(writeZip(baseq3 + name, entries));
        } else if (what == QLatin1String("nozip")) {
            QVERIFY(files::write(baseq3 + name, "no ZIP archive at all\n"));
        } else {
            if (what != QLatin1String("-")) entries.append({kSkinEntry.toUtf8(), jpeg(QColor(what), 64)});
            QVERIFY(writeZip(baseq3 + name, entries));
        }
        written << baseq3 + name;
    }

    frmSVVevevoz* form = open();
    QVERIFY(form);
    form->FileList->setListIndex(0);
    // The game's files are read off the window's thread: the picture, or the word that there is none.
    QTRY_VERIFY_WITH_TIMEOUT(!form->ImgPreview->Picture().isNull() ||
                                 form->FileList->item(0)->toolTip().contains(QStringLiteral("No picture")),
                             10000);
    const QImage picture = form->ImgPreview->Picture().toImage();
    const QString toolTip = form->FileList->item(0)->toolTip();
    if (shown.isEmpty()) {
        QVERIFY2(picture.isNull(), "no picture");
        QVERIFY2(toolTip.contains(tip), qPrintable(toolTip));
    } else {
        QVERIFY(!picture.isNull());
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        const QColor want(shown);
        QVERIFY2(qAbs(centre.red() - want.red()) < 12 && qAbs(centre.green() - want.green()) < 12 &&
                     qAbs(centre.blue() - want.blue()) < 12,
                 qPrintable(centre.name()));
        QVERIFY2(!toolTip.contains(QStringLiteral("No picture")), qPrintable(toolTip));
        // The game's own server finds the texture in the same pak (the tool's own package aside, which
        // the game loads over it).
        const bool ownPackage = written.filter(QStringLiteral("/PakSkin.pk3")).size() > 0;
        const QString found = ownPackage ? QString() : serverFinds(written);
        if (!found.isEmpty()) {
            QString expectedPak;
            for (const QString& pak : paks)
                if (pak.section(':', 1) == shown) expectedPak = pak.section(':', 0, 0).section('/', -1);
            QCOMPARE(found, expectedPak);
        }
    }
    // Back on a skin, and again on the game's own: the preview follows.
    form->FileList->setListIndex(1);
    QVERIFY(!form->ImgPreview->Picture().isNull());
    form->FileList->setListIndex(0);
    QCOMPARE(form->ImgPreview->Picture().isNull(), shown.isEmpty());
}

enum OldKind { None, Ours, OursReadOnly, OursWithMore, Foreign, NotAZip, CutShort, Folder };

void TestGamePackage::applyingTheGameOwnRailgunRemovesOnlyTheToolsPackage_data() {
    QTest::addColumn<int>("old");
    QTest::addColumn<QString>("box");  // a pattern of the warning's text; empty: no box
    QTest::addColumn<bool>("removed");
    QTest::newRow("the tool's own package is removed, with no box") << int(Ours) << "" << true;
    QTest::newRow("no package: nothing is written") << int(None) << "" << false;
    QTest::newRow("a package of someone else's is named and kept")
        << int(Foreign) << "^This PakSkin.pk3 was not made by SV Rail Vevevoz, so it is left where it is:\n\n/.*"
        << false;
    QTest::newRow("a file that is no ZIP is named and kept")
        << int(NotAZip) << "^This PakSkin.pk3 is no ZIP archive \\(cut short or damaged\\)" << false;
    QTest::newRow("a package of the tool's cut short, its end lost, is no ZIP: named and kept")
        << int(CutShort) << "^This PakSkin.pk3 is no ZIP archive" << false;
    QTest::newRow("a folder of that name is named and kept")
        << int(Folder) << "^PakSkin.pk3 in the game's Stormvault folder is not a file" << false;
    QTest::newRow("the tool's own package marked read-only is named and kept")
        << int(OursReadOnly) << "^This PakSkin.pk3 is read-only" << false;
    QTest::newRow("the tool's own package with a file of the player's added is kept beside, out of the game's way")
        << int(OursWithMore)
        << "^This PakSkin.pk3 also held files SV Rail Vevevoz did not put there \\(scripts/mine.cfg\\), so it was "
           "kept beside as PakSkin.pk3.old, which the game does not load:"
        << true;
}

void TestGamePackage::applyingTheGameOwnRailgunRemovesOnlyTheToolsPackage() {
    QFETCH(int, old);
    QFETCH(QString, box);
    QFETCH(bool, removed);
    switch (old) {
    case Ours: QVERIFY(writeZip(package(), ourPackage(m_red))); break;
    case OursWithMore:
        QVERIFY(writeZip(package(), ourPackage(m_red)
                                        << std::pair{QByteArray("scripts/mine.cfg"), QByteArray("seta mine 1\n")}));
        break;
    case OursReadOnly:
        QVERIFY(writeZip(package(), ourPackage(m_red)));
        QVERIFY(PrefixFixture::setDosAttributes(package(), 0x21));
        break;
    case Foreign: QVERIFY(writeZip(package(), {{"scripts/mine.cfg", "seta mine 1\n"}})); break;
    case NotAZip: QVERIFY(files::write(package(), "not a zip at all\n")); break;
    case CutShort: {
        QVERIFY(writeZip(package(), ourPackage(m_red)));
        QVERIFY(QFile::resize(package(), QFileInfo(package()).size() / 2));
        break;
    }
    case Folder: QVERIFY(QDir().mkpath(package() + "/inside")); break;
    default: break;
    }
    const QByteArray oldBytes = files::read(package());
    frmSVVevevoz* form = open();
    QVERIFY(form);
    const QStringList before = files::snapshot(m_prefix->prefix());
    QVERIFY(select(form, frmSVVevevoz::gameOwnRailgun()));
    apply(form);

    if (box.isEmpty()) {
        QCOMPARE(m_boxes->messages().size(), 0);
    } else {
        QCOMPARE(m_boxes->messages().size(), 1);
        const auto& shown = m_boxes->messages().first();
        QCOMPARE(shown.style, 48);
        QCOMPARE(shown.title, QStringLiteral("SV Rail Vevevoz"));
        QVERIFY2(shown.prompt.contains(QRegularExpression(box)), qPrintable(shown.prompt));
        QVERIFY2(shown.prompt.contains(package()), "the file is named where it lies");
    }
    if (removed) {
        QVERIFY(!QFileInfo::exists(package()));
        QCOMPARE(marked(form), frmSVVevevoz::gameOwnRailgun());
        // Nothing of the player's is lost: a package with more than the tool's files is kept whole.
        const QStringList left = QDir(stormvault()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, old == OursWithMore ? QStringList{"PakSkin.pk3.old"} : QStringList{});
        if (old == OursWithMore) QCOMPARE(files::read(stormvault() + "/PakSkin.pk3.old"), oldBytes);
    } else {
        QCOMPARE(files::snapshot(m_prefix->prefix()), before);  // nothing staged, removed or written
        // The package kept gives the railgun no texture but for the tool's own read-only one.
        QCOMPARE(marked(form), old == OursReadOnly ? QStringLiteral("Red.jpg") : frmSVVevevoz::gameOwnRailgun());
    }
}

void TestGamePackage::aPackageOfSomeoneElsesIsAskedAboutAndKept_data() {
    QTest::addColumn<int>("old");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("oldNames");  // already in Stormvault before
    QTest::addColumn<QString>("keptAs");        // where the old file is after Yes
    const QString what = "^The game's Stormvault folder holds a PakSkin.pk3 that SV Rail Vevevoz did not make:";
    QTest::newRow("a package of someone else's, No: nothing is written")
        << int(Foreign) << false << QStringList{} << "";
    QTest::newRow("a package of someone else's, Yes: a new package, the old one beside it as PakSkin.pk3.old")
        << int(Foreign) << true << QStringList{} << "PakSkin.pk3.old";
    QTest::newRow("a file that is no ZIP, No: nothing is written") << int(NotAZip) << false << QStringList{} << "";
    QTest::newRow("a file that is no ZIP, Yes: the application is no longer locked out")
        << int(NotAZip) << true << QStringList{} << "PakSkin.pk3.old";
    QTest::newRow("a package of the tool's cut short, Yes, with a .old there: kept as PakSkin.pk3.2.old")
        << int(CutShort) << true << QStringList{"PakSkin.pk3.old"} << "PakSkin.pk3.2.old";
    QTest::newRow("names taken in another letter case are passed over too")
        << int(Foreign) << true << QStringList{"pakskin.PK3.OLD", "PakSkin.pk3.2.old"} << "PakSkin.pk3.3.old";
}

void TestGamePackage::aPackageOfSomeoneElsesIsAskedAboutAndKept() {
    QFETCH(int, old);
    QFETCH(bool, yes);
    QFETCH(QStringList, oldNames);
    QFETCH(QString, keptAs);
    switch (old) {
    case Foreign: QVERIFY(writeZip(package(), {{"scripts/mine.cfg", "seta mine 1\n"}})); break;
    case NotAZip: QVERIFY(files::write(package(), "not a zip at all\n")); break;
    case CutShort:
        QVERIFY(writeZip(package(), ourPackage(m_red)));
        QVERIFY(QFile::resize(package(), QFileInfo(package()).size() - 30));
        break;
    default: break;
    }
    for (const QString& name : oldNames) QVERIFY(files::write(stormvault() + "/" + name, name.toUtf8()));
    const QByteArray oldBytes = files::read(package());
    frmSVVevevoz* form = open();
    QVERIFY(form);
    QVERIFY(select(form, QStringLiteral("Blue.jpg")));
    const QStringList before = files::snapshot(m_prefix->prefix());
    m_boxes->answerMessages({yes ? int(rt::vbYes) : int(rt::vbNo)});
    apply(form);

    QVERIFY(m_boxes->messages().size() >= 1);
    const auto& question = m_boxes->messages().first();
    QCOMPARE(question.style, int(rt::vbYesNo) + int(rt::vbExclamation));
    QCOMPARE(question.title, QStringLiteral("SV Rail Vevevoz"));
    QVERIFY2(question.prompt.contains("\n\n" + package() + "\n\n"), qPrintable(question.prompt));
    QVERIFY2(question.prompt.contains(QStringLiteral("The game's Stormvault folder holds a PakSkin.pk3 that ")),
             qPrintable(question.prompt));
    QCOMPARE(m_boxes->messages().size(), 1);
    if (!yes) {
        QCOMPARE(files::snapshot(m_prefix->prefix()), before);  // nothing staged or written
        // The package kept there gives the game no railgun texture: the game's own shows.
        QCOMPARE(marked(form), frmSVVevevoz::gameOwnRailgun());
        return;
    }
    QVERIFY2(question.prompt.contains(QStringLiteral("kept beside it as %1, which the game does not load").arg(keptAs)),
             qPrintable(question.prompt));
    // A package of its own, not the old one's entries with the skin added.
    const auto entries = readZip(package());
    QCOMPARE(entries.keys(), kPackageEntries);
    QCOMPARE(entries.value(kSkinEntry), m_blue);
    QCOMPARE(files::read(stormvault() + "/" + keptAs), oldBytes);
    for (const QString& name : oldNames) QCOMPARE(files::read(stormvault() + "/" + name), name.toUtf8());
    QCOMPARE(marked(form), QStringLiteral("Blue.jpg"));

    // From now on the package is the tool's own: the next application asks nothing.
    QVERIFY(select(form, QStringLiteral("Red.jpg")));
    apply(form);
    QCOMPARE(m_boxes->messages().size(), 1);
    QCOMPARE(readZip(package()).value(kSkinEntry), m_red);
}

void TestGamePackage::aKeptPackageIsPutBackWhenNoNewOneIsWritten() {
    QVERIFY(files::write(package(), "not a zip at all\n"));
    frmSVVevevoz* form = open();
    QVERIFY(form);
    QVERIFY(select(form, QStringLiteral("Blue.jpg")));
    QVERIFY(QFile::remove(m_prefix->program("SVSkin1.dll")));  // the zip library can't be loaded now
    m_boxes->answerMessages({int(rt::vbYes)});
    apply(form);
    QCOMPARE(m_boxes->messages().size(), 2);
    QVERIFY2(m_boxes->messages()[1].prompt.startsWith(QStringLiteral("48 ")),
             qPrintable(m_boxes->messages()[1].prompt));
    QCOMPARE(files::read(package()), QByteArray("not a zip at all\n"));
    QCOMPARE(QDir(stormvault()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("PakSkin.pk3")});
    QVERIFY(!QFileInfo::exists(m_prefix->staging()));
}

void TestGamePackage::aKillAtAnyMomentLosesNeitherPackage_data() {
    QTest::addColumn<QString>("moment");  // where the child stops to be killed (killchild.h)
    QTest::newRow("killed as the application starts") << "";
    QTest::newRow("killed once the old package is kept aside") << "renamed:PakSkin.pk3.old";
    QTest::newRow("killed while the new package is written") << "writing:.PakSkin.pk3.*.tmp:1048576";
    QTest::newRow("killed once the new package is in place") << "renamed:PakSkin.pk3";
}

void TestGamePackage::aKillAtAnyMomentLosesNeitherPackage() {
    QFETCH(QString, moment);
    const QByteArray old = "a package of someone else's, cut short\n";
    QVERIFY(files::write(package(), old));
    const QByteArray large = jpeg(QColor(200, 40, 40), 64, false, 4);
    QVERIFY(files::write(skin("Large.jpg"), large));
    const QString kept = stormvault() + "/PakSkin.pk3.old";

    QProcess child;
    const killchild::Outcome outcome = killchild::killAt(
        child, QCoreApplication::applicationFilePath(),
        killchild::applyArguments(m_prefix->programDir(), skin("Large.jpg"), QStringLiteral("C:\\Quake III Arena"), true),
        killchild::applyEnvironment(m_prefix->prefix()), moment);
    QVERIFY2(outcome.caught, qPrintable(outcome.why));

    // The old file is whole under one of its names; a package in its place is a whole new one.
    const QByteArray atPackage = files::read(package());
    QVERIFY2(atPackage == old || files::read(kept) == old, "the old file is kept");
    if (QFileInfo::exists(package()) && atPackage != old)
        QCOMPARE(readZip(package()).value(kSkinEntry).size(), large.size());

    // The next application through the window ends with the new package, the old file kept.
    frmSVVevevoz* form = open();
    QVERIFY(select(form, QStringLiteral("Large.jpg")));
    m_boxes->answerMessages({int(rt::vbYes)});
    apply(form);
    QCOMPARE(readZip(package()).value(kSkinEntry), large);
    QStringList oldOnes;
    for (const QString& name : QDir(stormvault()).entryList({"PakSkin.pk3.*"}, QDir::Files))
        if (files::read(stormvault() + "/" + name) == old) oldOnes << name;
    QCOMPARE(oldOnes, QStringList{QStringLiteral("PakSkin.pk3.old")});
}

int main(int argc, char** argv) {
    if (killchild::isApplyChild(argc, argv)) return killchild::applyInChild(argc, argv);
    QApplication app(argc, argv);
    TestGamePackage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gamepackage.moc"
