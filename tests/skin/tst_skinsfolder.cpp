// The skins folder: beside the program in a folder that is the player's, else the player's own in the
// data home, made once with copies of the samples; and the main window naming the one it lists.
// The tests run as root, so whether a folder is the player's is shown through its mode bits and the
// package's mark, which the program weighs itself.
#include "fixtures/boxrecorder.h"
#include "fixtures/prefixfixture.h"
#include "main/frmsvvevevoz.h"
#include "skin/skinsfolder.h"
#include "platform/system/files.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

#include <memory>
#include <optional>

namespace {
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
}  // namespace

class TestSkinsFolder : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_prefix = std::make_unique<PrefixFixture>(PrefixFolder::Options{.ownHome = true});
        QVERIFY(m_prefix->isValid());
        QVERIFY(writeFile(m_prefix->program("Skins/a.jpg"), "a"));
        QVERIFY(writeFile(m_prefix->program("Skins/b.JPG"), "bb"));
        QVERIFY(QFile::setPermissions(m_prefix->program("Skins/b.JPG"), QFile::ReadOwner | QFile::ReadGroup));
    }
    void cleanup() {
        for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ::chmod(QFile::encodeName(m_prefix->programDir()).constData(), 0755);
        m_prefix.reset();
    }

    void theFolderBesideTheProgramServesWhileItIsThePlayers_data() {
        QTest::addColumn<mode_t>("mode");
        QTest::addColumn<bool>("packageMark");
        QTest::addColumn<bool>("beside");
        QTest::newRow("a portable folder of the player's") << mode_t(0755) << false << true;
        QTest::newRow("the owner may not write, though root could") << mode_t(0555) << false << false;
        QTest::newRow("only the group and others may write") << mode_t(0577) << false << false;
        QTest::newRow("the installed package's folder") << mode_t(0755) << true << false;
    }
    void theFolderBesideTheProgramServesWhileItIsThePlayers() {
        QFETCH(mode_t, mode);
        QFETCH(bool, packageMark);
        QFETCH(bool, beside);
        if (packageMark)
            QVERIFY(writeFile(m_prefix->program(QLatin1String(SkinsFolder::kPackageMark)), "the package's\n"));
        QCOMPARE(::chmod(QFile::encodeName(m_prefix->programDir()).constData(), mode), 0);
        QCOMPARE(SkinsFolder::isPlayersFolder(m_prefix->programDir()), beside);
        const QString own = m_prefix->dataHome() + "/svrail/Skins";
        QCOMPARE(SkinsFolder::path(), beside ? m_prefix->program("Skins") : own);
        QCOMPARE(QFileInfo(own).isDir(), !beside);
    }

    void theOwnFolderIsMadeOnceWithCopiesThePlayerMayChange() {
        QVERIFY(writeFile(m_prefix->program(QLatin1String(SkinsFolder::kPackageMark)), "x"));
        const QString own = SkinsFolder::path();
        QCOMPARE(own, m_prefix->dataHome() + "/svrail/Skins");
        QCOMPARE(QDir(own).entryList(QDir::Files), QStringList({"a.jpg", "b.JPG"}));
        QCOMPARE(QFile(own + "/b.JPG").size(), 2);
        QVERIFY(QFileInfo(own + "/b.JPG").permissions() & QFile::WriteOwner);
        // Nothing else is left beside it.
        QCOMPARE(
            QDir(m_prefix->dataHome() + "/svrail").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"Skins"}));
        // A sample the player deleted stays deleted; the program folder's Skins is never touched.
        QVERIFY(QFile::remove(own + "/a.jpg"));
        QCOMPARE(SkinsFolder::path(), own);
        QCOMPARE(QDir(own).entryList(QDir::Files), QStringList({"b.JPG"}));
        QCOMPARE(QDir(m_prefix->program("Skins")).entryList(QDir::Files), QStringList({"a.jpg", "b.JPG"}));
    }

    void theDataHomeIsXdgDataHomeWhenAbsolute_data() {
        QTest::addColumn<QString>("xdgDataHome");  // "-": unset
        QTest::addColumn<QString>("expected");     // under the test's folder
        QTest::newRow("absolute") << "/elsewhere/data"
                                  << "/elsewhere/data/svrail/Skins";
        QTest::newRow("unset") << "-"
                               << "/home/.local/share/svrail/Skins";
        QTest::newRow("relative, so not taken") << "data"
                                                << "/home/.local/share/svrail/Skins";
    }
    void theDataHomeIsXdgDataHomeWhenAbsolute() {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        if (xdgDataHome == "-")
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME",
                    QFile::encodeName(xdgDataHome.startsWith('/') ? m_prefix->prefix() + xdgDataHome : xdgDataHome));
        QCOMPARE(SkinsFolder::playersOwnFolder(), m_prefix->prefix() + expected);
    }

    void theOwnFolderThatCantBeUsedIsNamedAndTheSamplesListed_data() {
        QTest::addColumn<QString>("inTheWay");  // the file where a folder would go
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file where the data home's svrail folder would go") << "/svrail" << "Not a directory";
        QTest::newRow("a file where the Skins folder would go") << "/svrail/Skins" << "It is not a folder";
    }
    void theOwnFolderThatCantBeUsedIsNamedAndTheSamplesListed() {
        QFETCH(QString, inTheWay);
        QFETCH(QString, reason);
        QVERIFY(writeFile(m_prefix->program(QLatin1String(SkinsFolder::kPackageMark)), "x"));
        QVERIFY(writeFile(m_prefix->dataHome() + inTheWay, "a file where the folder would go"));
        BoxRecorder<> boxes;
        frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
        QVERIFY(form);
        form->Show();
        QVERIFY(QTest::qWaitFor([&] { return !boxes.messages().isEmpty(); }, 5000));
        QCOMPARE(boxes.messages().size(), 1);
        const QString prompt = boxes.messages()[0].prompt;
        QVERIFY2(prompt.startsWith("Your skins folder can't be used:\n\n" + m_prefix->dataHome() + "/svrail/Skins\n\n" +
                                   reason + ".\n\n"),
                 qPrintable(prompt));
        QCOMPARE(boxes.messages()[0].style, int(rt::vbExclamation));
        // Not the reinstall box, and the window keeps its shape while it lists the program's samples.
        QVERIFY(form->shapeRegion().handle() && form->shapeRegion().ownedByWindow());
        QCOMPARE(QDir::cleanPath(rt::hostPath(form->FileList->Path())), m_prefix->program("Skins"));
        QCOMPARE(form->FileList->Files().size(), 2);
    }

    void theWindowNamesTheFolderItLists_data() {
        QTest::addColumn<bool>("packageMark");
        QTest::newRow("portable folder") << false;
        QTest::newRow("installed package") << true;
    }
    void theWindowNamesTheFolderItLists() {
        QFETCH(bool, packageMark);
        if (packageMark) QVERIFY(writeFile(m_prefix->program(QLatin1String(SkinsFolder::kPackageMark)), "x"));
        BoxRecorder<> boxes;
        frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
        QVERIFY(form);
        QCOMPARE(boxes.messages().size(), 0);
        const QString folder = packageMark ? m_prefix->dataHome() + "/svrail/Skins" : m_prefix->program("Skins");
        QCOMPARE(QDir::cleanPath(rt::hostPath(form->FileList->Path())), folder);
        QCOMPARE(form->FileList->Files().size(), 2);  // below the game's own railgun
        QVERIFY2(form->FileList->toolTip().contains(folder), qPrintable(form->FileList->toolTip()));
    }

private:
    std::unique_ptr<PrefixFixture> m_prefix;
};

QTEST_MAIN(TestSkinsFolder)
#include "tst_skinsfolder.moc"
