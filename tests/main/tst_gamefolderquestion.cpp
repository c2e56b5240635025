// The window's questions when the registry names no game folder: the apply button offers what the
// finder found in a fake home (tests/fixtures/fakehome.h), in a question or a list answered through
// the boxes' hooks, and each answer leads where it should: the package and the record, or nothing.
#include "fixtures/fakehome.h"
#include "fixtures/files.h"
#include "fixtures/winestandin.h"
#include "game/gamefolder.h"
#include "main/frmsvvevevoz.h"
#include "platform/runtime/form.h"
#include "platform/runtime/runtime.h"
#include "platform/system/library.h"

#include <QImage>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

class GameFolderQuestionTest : public QObject, public FakeHome {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // The apply button with the registry naming no game folder: what it asks, and what each answer
    // leads to. The boxes are answered through the run time's hooks; the real ones are seen in
    // tst_gamefolderquestion_x11.
    void theApplyButtonOffersWhatIsFoundAndTheAnswerDecides_data() {
        QTest::addColumn<QStringList>("games");  // folders given a Stormvault folder, in the order offered
        // ~/.wine, when "running" (Wine running on it) or "read-only" (its system.reg can't be written):
        // then it exists and is the prefix.
        QTest::addColumn<QString>("wine");
        QTest::addColumn<QString>("answer");    // "yes", "no", or the folder picked ("" cancels)
        QTest::addColumn<QString>("expected");  // where the package lands; empty: nowhere
        QTest::newRow("one folder found, Yes: the package lands there and the folder is recorded")
            << QStringList{"%H/.q3a"} << ""
            << "yes"
            << "%H/.q3a";
        QTest::newRow("one folder found, No: nothing is staged or written") << QStringList{"%H/.q3a"} << ""
                                                                            << "no"
                                                                            << "";
        QTest::newRow("several found, the second picked from the list")
            << QStringList{"%H/.local/share/Steam/steamapps/common/Quake 3 Arena", "%H/.q3a"} << ""
            << "%H/.q3a"
            << "%H/.q3a";
        QTest::newRow("several found, the list cancelled: nothing is staged or written")
            << QStringList{"%H/.q3a", "%D/Quake3"} << ""
            << ""
            << "";
        QTest::newRow("Wine running on the prefix: the recording is refused, nothing is staged or written")
            << QStringList{"%H/.q3a"} << "running"
            << "yes"
            << "";
        QTest::newRow("a registry file that can't be written: the choice is not recorded, nothing is staged or written")
            << QStringList{"%H/.q3a"} << "read-only"
            << "yes"
            << "";
    }
    void theApplyButtonOffersWhatIsFoundAndTheAnswerDecides() {
        QFETCH(QStringList, games);
        QFETCH(QString, wine);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        const QString program = m_root + QStringLiteral("/program");
        for (const char* name : {"SVSkin1.dll", "SVSkin2.dll", "SVdata.dat"})
            QVERIFY(QDir().mkpath(program) &&
                    QFile::copy(QStringLiteral(SVRAIL_PROGRAM_DIR "/") + name, program + "/" + name));
        QVERIFY(QDir().mkpath(program + "/Skins"));
        QImage skin(64, 64, QImage::Format_RGB32);
        skin.fill(Qt::darkGreen);
        QVERIFY(skin.save(program + "/Skins/Green.jpg", "JPEG"));
        for (const QString& game : games) QVERIFY(build("dir:" + game + "/Stormvault"));
        std::unique_ptr<WineServerStandIn> running;
        if (wine == "running") {
            QVERIFY(build("dir:%H/.wine"));
            running = std::make_unique<WineServerStandIn>(home() + "/.wine");
            QVERIFY(running->isListening());
        } else if (wine == "read-only") {
            // A prefix as Wine makes one, its system.reg read-only by the registry's own rules, even for root.
            for (const char* op :
                 {"dir:%H/.wine/drive_c", "link:%H/.wine/dosdevices/c:->../drive_c", "link:%H/.wine/dosdevices/z:->/"})
                QVERIFY(build(QString::fromLatin1(op)));
            QVERIFY(build("file:%H/.wine/system.reg=WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n"));
            QVERIFY(::chmod(QFile::encodeName(home() + "/.wine/system.reg").constData(), 0444) == 0);
        }
        rt::setAppPathForTesting(program);
        rt::unloadLibrariesForTesting();

        QList<rt::MsgBoxCall> boxes;
        QList<rt::InputBoxCall> lists;
        rt::setMsgBoxHook([&](const rt::MsgBoxCall& call) {
            boxes << call;
            return int(answer == "no" ? rt::vbNo : answer == "yes" ? rt::vbYes : rt::vbOK);
        });
        rt::setInputBoxHook([&](const rt::InputBoxCall& call) {
            lists << call;
            return expand(answer);
        });
        struct Restore {
            ~Restore() {
                for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                rt::setMsgBoxHook({});
                rt::setInputBoxHook({});
                rt::unloadLibrariesForTesting();
                rt::setAppPathForTesting(QString());
            }
        } restore;

        frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
        QVERIFY(form);
        form->Show();
        form->FileList->setListIndex(1);  // below the game's own railgun
        QCOMPARE(form->FileList->FileName(), QStringLiteral("Green.jpg"));
        const QStringList before = snapshot();
        QTest::mouseClick(form->CmdApply, Qt::LeftButton);

        QStringList found;
        for (QString game : games) found << expand(game);
        if (games.size() == 1) {
            QVERIFY(lists.isEmpty());
            QVERIFY(!boxes.isEmpty());
            QCOMPARE(boxes.first().prompt, "Quake III Arena was found in\n\n" + found.first() +
                                               "\n\nPut the skin in its Stormvault folder, and use this game "
                                               "folder from now on?");
            QCOMPARE(boxes.first().style, int(rt::vbYesNo + rt::vbQuestion));
            QCOMPARE(boxes.first().title, QStringLiteral("SV Rail Vevevoz"));
        } else {
            QCOMPARE(lists.size(), 1);
            QCOMPARE(lists.first().prompt, QStringLiteral("Quake III Arena was found in several folders. Choose "
                                                          "the one whose Stormvault folder gets the skin; it is used "
                                                          "from now on."));
            QCOMPARE(lists.first().items, found);
            QCOMPARE(lists.first().title, QStringLiteral("SV Rail Vevevoz"));
        }
        const QString registry = dataHome() + "/svrail/prefix/system.reg";
        if (wine == "read-only") {
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(boxes.last().prompt, "The game folder Z:" + QString(found.first()).replace(u'/', u'\\') +
                                              " could not be recorded in " + home() + "/.wine/system.reg.");
            QCOMPARE(boxes.last().style, int(rt::vbExclamation));
        }
        if (wine == "running") {
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(boxes.last().prompt, "Wine is running on the prefix " + home() +
                                              "/.wine, and when it ends it writes its own copy of the registry "
                                              "over any change made now. Close the game, or run wineserver -k, first.");
            QCOMPARE(boxes.last().style, int(rt::vbExclamation));
        }
        if (expected.isEmpty()) {
            QCOMPARE(boxes.size(), games.size() == 1 ? 1 + int(!wine.isEmpty()) : 0);
            // Nothing staged, no prefix made, nothing recorded; the registry's lock file, which any
            // edit takes and which holds nothing, may be new.
            QStringList after = snapshot();
            after.removeIf(
                [](const QString& line) { return line.startsWith(QLatin1String("home/.wine/system.reg.lock ")); });
            QCOMPARE(after, before);
            return;
        }
        const QString package = expand(expected) + "/Stormvault/PakSkin.pk3";
        QVERIFY2(files::read(package).startsWith("PK\x03\x04"), "the package is a ZIP archive");
        QCOMPARE(boxes.size(), games.size() == 1 ? 1 : 0);  // the question alone, no report
        QCOMPARE(GameFolder::fromRegistry(), "Z:" + expand(expected).replace(u'/', u'\\'));
        QVERIFY(files::read(registry).contains("\"INSTALLPATH\"=\"Z:\\\\"));
        QVERIFY2(!QFileInfo::exists(dataHome() + "/svrail/prefix/drive_c/models"), "the staging tree is gone");

        // The next application asks nothing.
        QVERIFY(QFile::remove(package));
        const qsizetype asked = boxes.size() + lists.size();
        QTest::mouseClick(form->CmdApply, Qt::LeftButton);
        QCOMPARE(boxes.size() + lists.size(), asked);
        QVERIFY(QFileInfo::exists(package));
    }

};

QTEST_MAIN(GameFolderQuestionTest)
#include "tst_gamefolderquestion.moc"
