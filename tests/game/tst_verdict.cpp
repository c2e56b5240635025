// The verdict in the player's language, as a load of a laid-out game gives it: the place that hides the
// skin named in the language's words, a folder's words at a sentence's start beginning it with a capital,
// a pak's name left as it is, and a place inside a sentence as the language's grammar puts it.
#include "game/gameservice.h"

#include "fixtures/language.h"
#include "fixtures/pythonzip.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A game folder whose baseq3/pak0.pk3 holds the small railgun of md3_tool.py (its "gun" surface wears
// railgun1) and the railgun's own texture, and whose Stormvault holds `hider`: "loose", a railgun1.jpg
// of its own; "pak", zz.pk3 holding one.
bool lay(const QString& game, const QString& hider) {
    const QString model = game + QStringLiteral("/railgun.md3");
    if (!QDir().mkpath(game + QStringLiteral("/baseq3/")) ||
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(SVRAIL_SOURCE_DIR "/tests/game/md3_tool.py"), QStringLiteral("write"),
                           QStringLiteral("small"), model}) != 0 ||
        !pythonzip::write(game + QStringLiteral("/baseq3/pak0.pk3"),
                          {QStringLiteral("models/weapons2/railgun/railgun.md3@") + model,
                           QStringLiteral("models/weapons2/railgun/railgun1.jpg=the game's own")}))
        return false;
    const QString mod = game + QStringLiteral("/Stormvault/");
    if (hider == QLatin1String("loose")) {
        if (!QDir().mkpath(mod + QStringLiteral("models/weapons2/railgun"))) return false;
        QFile texture(mod + QStringLiteral("models/weapons2/railgun/railgun1.jpg"));
        return texture.open(QIODevice::WriteOnly) && texture.write("another skin") > 0;
    }
    return QDir().mkpath(mod) &&
           pythonzip::write(mod + QStringLiteral("zz.pk3"), {QStringLiteral("models/weapons2/railgun/railgun1.jpg=another")});
}

}  // namespace

class TestVerdict : public QObject {
    Q_OBJECT

private slots:
    void theVerdictNamesWhatHidesTheSkinInThePlayersWords_data();
    void theVerdictNamesWhatHidesTheSkinInThePlayersWords();
};

void TestVerdict::theVerdictNamesWhatHidesTheSkinInThePlayersWords_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("hider");
    QTest::addColumn<QString>("begins");
    QTest::newRow("English: a folder begins the sentence with a capital")
        << "" << "loose" << "The folder Stormvault (the game folder) holds a railgun texture of its own as a loose file";
    QTest::newRow("French: the folder's own words take the capital")
        << "fr" << "loose" << "Le dossier Stormvault (dossier du jeu) contient";
    QTest::newRow("French: a pak's name is left as it is") << "fr" << "pak" << "zz.pk3 dans Stormvault (dossier du jeu) contient";
    QTest::newRow("German: a place inside the sentence keeps its small letter")
        << "de" << "loose" << "In dem Ordner Stormvault (Spielordner) liegt";
}

void TestVerdict::theVerdictNamesWhatHidesTheSkinInThePlayersWords() {
    QFETCH(QString, language);
    QFETCH(QString, hider);
    QFETCH(QString, begins);
    QTemporaryDir dir;
    const QString game = dir.filePath(QStringLiteral("game"));
    QVERIFY(lay(game, hider));
    const InLanguage installed(language);
    QVERIFY2(installed, qPrintable(language));
    const GameService::LoadPtr load = GameService::loadNow(
        GameFiles::Install::of(game, dir.filePath(QStringLiteral("home"))), GameModel::Pictures::NamesOnly);
    QVERIFY2(load->model, qPrintable(load->model.why()));
    QCOMPARE(load->verdict.kind, GameVerdict::Kind::Hidden);
    QVERIFY2(load->verdict.why.startsWith(begins), qPrintable(load->verdict.why));
}

QTEST_GUILESS_MAIN(TestVerdict)
#include "tst_verdict.moc"
