// The game's search path by each engine's rules, on game folders the test lays out: which engine a game
// folder's program tells, which file the search finds for a name, and the names an engine tries for a
// picture. ioquake3's rules are held against the engine itself in tst_enginerules_x11.cpp; the original
// engine's (1.32, quake3.exe) and Quake3e's, which this machine can't run, are the engines' own code as
// read (docs/engine-files.md): these rows hold the tool to that reading.
#include "game/gamefiles.h"
#include "game/gameimage.h"
#include "game/gamename.h"

#include "fixtures/files.h"
#include "fixtures/pythonzip.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using GameFiles::Engine;

namespace {

// A layout: "path" makes an empty file (a program), "path=pak" a pak holding the skin's picture,
// "path/=" a folder pak or a loose file's folder; paths are under the test's root: game/ is the game
// folder, home/.q3a the home path.
bool lay(const QString& root, const QStringList& layout) {
    // The first item that can't be made ends the layout with false. Both callers QVERIFY the
    // result, so a failed setup shows as such and not as a wrong search result.
    for (const QString& item : layout) {
        // Section 0 is the path and section 1 the rest, so "game/Stormvault/zz.pk3=pak" splits
        // into that path and "pak". An item without '=' gets an empty kind and is written as a
        // plain file.
        const QString path = root + QLatin1Char('/') + item.section(QLatin1Char('='), 0, 0);
        const QString kind = item.section(QLatin1Char('='), 1);
        // Makes the parent folders. mkpath also succeeds on a folder that is already there, so
        // several items can share one, and the folders of "Zz.pk3dir/models/..." come from the
        // path of the file inside.
        if (!QDir().mkpath(QFileInfo(path).path())) return false;
        if (kind == QLatin1String("pak")) {
            if (!pythonzip::write(path, {QStringLiteral("models/weapons2/railgun/railgun1.jpg=x")}))
                return false;
        } else if (!files::write(path, "x")) {
            return false;
        }
    }
    return true;
}

// The rows name the engine as text, so a mismatch prints two readable names instead of two
// numbers. These texts must stay equal to those in the rows.
QString engineText(Engine e) {
    switch (e) {
    case Engine::Ioquake3: return QStringLiteral("ioquake3");
    case Engine::Quake3e: return QStringLiteral("Quake3e");
    case Engine::Original: return QStringLiteral("original");
    }
    // Reached only by a value outside the cases above. The empty text equals no row's engine, so
    // such a value fails the comparison.
    return QString();
}

}  // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once for each row. The
// rows that need files lay them in a temporary folder of their own, so no row sees another's and
// their order doesn't matter.
class TestGameFiles : public QObject {
    Q_OBJECT

private slots:
    void theProgramInTheGameFolderTellsTheEngine_data();
    void theProgramInTheGameFolderTellsTheEngine();
    void eachEngineFindsAFileWhereItSearchesFirst_data();
    void eachEngineFindsAFileWhereItSearchesFirst();
    void eachEngineTriesItsOwnNamesForAPicture_data();
    void eachEngineTriesItsOwnNamesForAPicture();
    void namesCompareAsTheEngineComparesThem();
};

void TestGameFiles::theProgramInTheGameFolderTellsTheEngine_data() {
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("windows");
    QTest::newRow("quake3.exe: the original engine under Wine") << QStringList{"game/quake3.exe"} << "original" << true << true;
    QTest::newRow("its name in capitals: the same") << QStringList{"game/Quake3.EXE"} << "original" << true << true;
    QTest::newRow("quake3.x86: the original engine on Linux") << QStringList{"game/quake3.x86"} << "original" << true << false;
    QTest::newRow("ioquake3's program") << QStringList{"game/ioquake3.x86_64"} << "ioquake3" << true << false;
    QTest::newRow("Quake3e's program") << QStringList{"game/quake3e.x64"} << "Quake3e" << true << false;
    // quake3.exe is there too, yet windows is expected false: the flag has to follow the program
    // that was chosen, not the presence of some .exe.
    QTest::newRow("ioquake3 beside quake3.exe: the engine the player added is the one run")
        << QStringList{"game/quake3.exe", "game/ioquake3.x86_64"} << "ioquake3" << true << false;
    QTest::newRow("ioquake3's Windows program: Wine finds its files in any case")
        << QStringList{"game/ioquake3.x86_64.exe"} << "ioquake3" << true << true;
    // The fallback still gives an engine to search by. Only engineKnown tells it apart from an
    // ioquake3 that was really found.
    QTest::newRow("no engine's program: ioquake3's rules, and the tool says so") << QStringList{"game/readme.txt"} << "ioquake3" << false
                                                                             << false;
}

void TestGameFiles::theProgramInTheGameFolderTellsTheEngine() {
    QFETCH(QStringList, layout);
    QFETCH(QString, engine);
    QFETCH(bool, known);
    QFETCH(bool, windows);
    QTemporaryDir root;
    // QFETCH made layout a local copy, so the appended file doesn't change the row. It gives every
    // row a Stormvault folder, since these layouts hold nothing but files directly in game/.
    QVERIFY(lay(root.path(), layout << "game/Stormvault/readme.txt"));
    // The home folder is passed by name only: nothing in these layouts creates it.
    const GameFiles::Install install = GameFiles::Install::of(root.filePath("game"), root.filePath("home"), root.path());
    QCOMPARE(engineText(install.engine), engine);
    QCOMPARE(install.engineKnown, known);
    QCOMPARE(install.windowsEngine, windows);
}

// The rows compare the place's text word for word, so a change to the wording of Place::shown()
// has to be made here too.
void TestGameFiles::eachEngineFindsAFileWhereItSearchesFirst_data() {
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");  // Place::shown() of where it is found; empty: nowhere

    // The same path as the one entry that lay() puts in each pak. If the two drift apart, the rows
    // that expect a pak find nothing.
    const QString skin = QStringLiteral("models/weapons2/railgun/railgun1.jpg");
    const QString loose = QStringLiteral("game/Stormvault/") + skin;
    QTest::newRow("ioquake3: a loose file before the folder's paks")
        << QStringList{"game/ioquake3.x86_64", "game/Stormvault/zz.pk3=pak", loose} << skin
        << "the folder Stormvault (the game folder)";
    QTest::newRow("the original engine: the folder's paks before its loose files")
        << QStringList{"game/quake3.exe", "game/Stormvault/zz.pk3=pak", loose} << skin << "zz.pk3 in Stormvault (the game folder)";
    // Paks are searched from the last name to the first: 'Z' sorts after 'P', so the folder pak
    // comes before PakSkin.pk3.
    QTest::newRow("ioquake3: a folder pak sorting after PakSkin.pk3 first")
        << QStringList{"game/ioquake3.x86_64", "game/Stormvault/PakSkin.pk3=pak", "game/Stormvault/Zz.pk3dir/" + skin}
        << skin << "the folder pak Zz.pk3dir in Stormvault (the game folder)";
    // The same two paks as in the row before with only the program changed, so the different
    // result can come from the engine's rules alone.
    QTest::newRow("the original engine reads no folder paks")
        << QStringList{"game/quake3.exe", "game/Stormvault/PakSkin.pk3=pak", "game/Stormvault/Zz.pk3dir/" + skin}
        << skin << "PakSkin.pk3 in Stormvault (the game folder)";
    QTest::newRow("Quake3e reads folder paks as ioquake3 does")
        << QStringList{"game/quake3e.x64", "game/Stormvault/PakSkin.pk3=pak", "game/Stormvault/Zz.pk3dir/" + skin}
        << skin << "the folder pak Zz.pk3dir in Stormvault (the game folder)";
    QTest::newRow("a native engine finds a loose file only by its exact name")
        << QStringList{"game/ioquake3.x86_64", "game/Stormvault/Models/weapons2/railgun/RAILGUN1.JPG"} << skin << "";
    // A folder (Models) and the file name both differ in case from the name asked for, so case has
    // to be ignored in every part of the path, not just the last.
    QTest::newRow("a Windows engine under Wine finds it in any case")
        << QStringList{"game/quake3.exe", "game/Stormvault/Models/weapons2/railgun/RAILGUN1.JPG"} << skin
        << "the folder Stormvault (the game folder)";
    // By name alone PakSkin.pk3 would win, as it sorts after aa.pk3. The home path outranks it, so
    // the folder decides before the pak's name does.
    QTest::newRow("a native engine: the home path's Stormvault before the installation's")
        << QStringList{"game/ioquake3.x86_64", "game/Stormvault/PakSkin.pk3=pak", "home/.q3a/Stormvault/aa.pk3=pak"} << skin
        << "aa.pk3 in Stormvault (~/.q3a)";
    QTest::newRow("a Windows engine has no home path of its own")
        << QStringList{"game/quake3.exe", "game/Stormvault/PakSkin.pk3=pak", "home/.q3a/Stormvault/aa.pk3=pak"} << skin
        << "PakSkin.pk3 in Stormvault (the game folder)";
    QTest::newRow("the mod folder before the base game, whatever the paks' names")
        << QStringList{"game/ioquake3.x86_64", "game/baseq3/zz.pk3=pak", "game/Stormvault/aa.pk3=pak"} << skin
        << "aa.pk3 in Stormvault (the game folder)";
    // The name's first byte is 0xC3, which is -61 as a signed char and so below any ASCII letter.
    // a.pk3 therefore sorts last and is searched first; read as unsigned, 195 would turn the
    // result round.
    QTest::newRow("a pak named outside ASCII sorts before every ASCII name (the engine's char is signed)")
        << QStringList{"game/ioquake3.x86_64", QString::fromUtf8("game/Stormvault/\xc3\xa9.pk3=pak"), "game/Stormvault/a.pk3=pak"}
        << skin << "a.pk3 in Stormvault (the game folder)";
    // From Stormvault the name leads to game/secret.txt, which the layout does create. The empty
    // result therefore shows that the name is turned down, not that the file is missing.
    QTest::newRow("a name that climbs out of the game folders is found nowhere")
        << QStringList{"game/ioquake3.x86_64", "game/secret.txt", "game/Stormvault/readme.txt"} << "../secret.txt" << "";
}

void TestGameFiles::eachEngineFindsAFileWhereItSearchesFirst() {
    QFETCH(QStringList, layout);
    QFETCH(QString, name);
    QFETCH(QString, found);
    QTemporaryDir root;
    QVERIFY(lay(root.path(), layout));
    const GameFiles::Install install = GameFiles::Install::of(root.filePath("game"), root.filePath("home"), root.path());
    const GameFiles::FileSystem files = GameFiles::FileSystem::open(install);
    const GameFiles::FileSystem::File file = files.find(name.toStdString());
    // place is read only when a file was found. A miss becomes the empty text that the rows use
    // for "nowhere".
    QCOMPARE(file ? file.place->shown() : QString(), found);
}

// Engine and Lookup travel as int columns, which need no metatype of their own, and the test casts
// them back.
void TestGameFiles::eachEngineTriesItsOwnNamesForAPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("lookup");
    QTest::addColumn<QStringList>("tried");
    const int shader = int(GameImage::Lookup::ShaderName), map = int(GameImage::Lookup::StageMap);
    const int io = int(Engine::Ioquake3), original = int(Engine::Original);
    QTest::newRow("ioquake3, a name without extension: each extension in the loaders' order")
        << "m/railgun1" << io << shader << QStringList{"m/railgun1.tga", "m/railgun1.jpg", "m/railgun1.jpeg", "m/railgun1.png", "m/railgun1.pcx", "m/railgun1.bmp"};
    // .jpg is not tried a second time when its turn in the loaders' order comes, so the list still
    // has six names.
    QTest::newRow("ioquake3, a .jpg: the name itself first, then the others")
        << "m/railgun1.jpg" << io << shader << QStringList{"m/railgun1.jpg", "m/railgun1.tga", "m/railgun1.jpeg", "m/railgun1.png", "m/railgun1.pcx", "m/railgun1.bmp"};
    QTest::newRow("the original engine, a shader name without extension: .tga, then .jpg")
        << "m/railgun1" << original << shader << QStringList{"m/railgun1.tga", "m/railgun1.jpg"};
    QTest::newRow("the original engine, a .jpg: that alone") << "m/railgun1.jpg" << original << shader << QStringList{"m/railgun1.jpg"};
    QTest::newRow("the original engine, a .tga: it, then the .jpg of its name")
        << "m/railgun1.tga" << original << shader << QStringList{"m/railgun1.tga", "m/railgun1.jpg"};
    // The same name and engine gave two candidates as a shader name; only the lookup differs. An
    // empty list means that no file is even looked for.
    QTest::newRow("the original engine, a stage's map without extension: nothing it can load")
        << "m/railgun1" << original << map << QStringList{};
    QTest::newRow("the original engine, a .png: no loader of its") << "m/railgun1.png" << original << shader << QStringList{};
}

void TestGameFiles::eachEngineTriesItsOwnNamesForAPicture() {
    QFETCH(QString, name);
    QFETCH(int, engine);
    QFETCH(int, lookup);
    QFETCH(QStringList, tried);
    QCOMPARE(GameImage::candidates(name, Engine(engine), GameImage::Lookup(lookup)), tried);
}

void TestGameFiles::namesCompareAsTheEngineComparesThem() {
    // ASCII letters fold, '\\' and ':' are '/'; a letter outside ASCII is a byte like any other, which
    // Unicode folding would change: É and é are two names to the engine.
    QVERIFY(GameName::samePath("Models\\Weapons2:railgun/RAILGUN1.JPG", "models/weapons2/railgun/railgun1.jpg"));
    // The last bytes, 0x89 and 0xA9, differ by 0x20, just as 'A' and 'a' do. A fold that changed
    // that bit without checking for an ASCII letter would wrongly make the two equal.
    QVERIFY(!GameName::samePath("models/\xc3\x89.jpg", "models/\xc3\xa9.jpg"));
    QVERIFY(!GameName::equalNoCase("\xc3\x89", "\xc3\xa9"));
    QCOMPARE(GameName::lowered("AbC\xc3\x89"), std::string("abc\xc3\x89"));
    // Pak names sort with letters in capitals: '_' (0x5F) after 'S' (0x53), so Pak_x after PakSkin.
    QVERIFY(GameName::sortsBefore("PakSkin.pk3", "Pak_x.pk3"));
    // Digits compare as characters, not as numbers: '1' is below '2', so pak10 comes before pak2,
    // and pak2 is the one searched first.
    QVERIFY(GameName::sortsBefore("pak10.pk3", "pak2.pk3"));
    QVERIFY(GameName::sortsBefore("\xc3\xa9.pk3", "a.pk3"));
    // Only what follows the last dot of the last path part goes; the dot in the folder a.b stays.
    // The next check has no other dot and must come back unchanged.
    QCOMPARE(std::string(GameName::withoutExtension("models/a.b/railgun1.tga")), std::string("models/a.b/railgun1"));
    QCOMPARE(std::string(GameName::withoutExtension("models/a.b/railgun1")), std::string("models/a.b/railgun1"));
    // The extension comes without its dot and in the case it was written in, so a caller has to
    // ignore case itself when comparing.
    QCOMPARE(std::string(GameName::extension("x/railgun1.TGA")), std::string("TGA"));
}

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestGameFiles)
#include "tst_gamefiles.moc"
