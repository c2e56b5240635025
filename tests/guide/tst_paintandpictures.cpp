// The guide's two actions of the tool's own: in Close's look after it in the tab order; the paint
// template made from the game's own model and texture (OpenArena's railgun from Debian, a copy of it
// wearing railgun1 in a later pak), judged by GIMP, ImageMagick and psd-tools against the model's
// coordinates read by struct (template_judge.py); without the game, the tool's own texture and why
// there is no outline; pictures added as skins, which the main window lists once the guide is closed.
// The dialogs and boxes are answered through the run time's hooks.
#include "fixtures/files.h"
#include "fixtures/openarena.h"
#include "fixtures/prefixfixture.h"
#include "game/gamefolder.h"
#include "guide/frmhowtomakeyourownskin.h"
#include "main/frmsvvevevoz.h"
#include "startup/windowowner.h"
#include "paint/painttemplate.h"
#include "platform/runtime/runtime.h"
#include "registry/register.h"
#include "../paint/psdjudges.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Writes into `pak` OpenArena's railgun model from `pak0` with its "gun" surface wearing railgun1, and
// a 256 x 256 railgun1.jpg; the model is also written to `md3`, for the judge.
const char* const kMaker = R"(
import struct, subprocess, sys, zipfile
pak0, pak, md3, work = sys.argv[1:5]
d = bytearray(zipfile.ZipFile(pak0).read('models/weapons2/railgun/railgun.md3'))
surfaces, o = struct.unpack('<i', d[84:88])[0], struct.unpack('<i', d[100:104])[0]
for _ in range(surfaces):
    if bytes(d[o + 4:o + 68]).split(b'\0')[0] == b'gun':
        at = o + struct.unpack('<i', d[o + 92:o + 96])[0]
        d[at:at + 64] = b'models/weapons2/railgun/railgun1'.ljust(64, b'\0')
    o += struct.unpack('<i', d[o + 104:o + 108])[0]
open(md3, 'wb').write(bytes(d))
subprocess.run(['convert', '-size', '256x256', 'gradient:#603010-#c0a060', '-quality', '95', work + '/railgun1.jpg'],
               check=True)
with zipfile.ZipFile(pak, 'w') as z:
    z.writestr('models/weapons2/railgun/railgun.md3', bytes(d))
    z.write(work + '/railgun1.jpg', 'models/weapons2/railgun/railgun1.jpg')
)";

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class PaintAndPicturesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrefixFixture> m_prefix;
    QTemporaryDir m_out;
    QList<rt::MsgBoxCall> m_boxes;
    QList<rt::FileDialogCall> m_dialogs;
    QStringList m_answer;  // what the next file dialog gives

    frmHowToMakeYourOwnSkin* openGuide() {
        auto* main = WindowOwner::LoadMainWindow();
        if (!main) return nullptr;
        main->Show();
        QTest::mouseClick(main->CmdHelp, Qt::LeftButton);
        flushDeletes();
        return rt::Form::Find<frmHowToMakeYourOwnSkin>();
    }

private slots:
    void init() {
        m_prefix = std::make_unique<PrefixFixture>();
        QVERIFY(m_prefix->installGame());
        QVERIFY(QDir().mkpath(m_prefix->program("Skins")));
        QImage skin(32, 32, QImage::Format_RGB32);
        skin.fill(Qt::red);
        QVERIFY(skin.save(m_prefix->program("Skins/Red.jpg"), "JPEG"));
        m_boxes.clear();
        m_dialogs.clear();
        rt::setMsgBoxHook([this](const rt::MsgBoxCall& call) {
            m_boxes << call;
            return int(rt::vbOK);
        });
        rt::setFileDialogHook([this](const rt::FileDialogCall& call) {
            m_dialogs << call;
            return m_answer;
        });
    }
    void cleanup() {
        for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
        flushDeletes();
        rt::setMsgBoxHook({});
        rt::setFileDialogHook({});
        m_prefix.reset();
    }

    void theTwoActionsFollowCloseInItsLook() {
        frmHowToMakeYourOwnSkin* guide = openGuide();
        QVERIFY(guide);
        QVERIFY(QTest::qWaitForWindowActive(guide));
        QCOMPARE(QApplication::focusWidget(), guide->CmdClose);
        // Tab goes on to the template's button, then to the pictures', and Space presses them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), guide->CmdTemplate);
        m_answer = {};
        QTest::keyClick(guide->CmdTemplate, Qt::Key_Space);
        // The game's railgun is read off the window's thread first.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.size(), 1, 10000);
        QVERIFY(m_dialogs.last().save);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), guide->CmdAddPictures);
        QTest::keyClick(guide->CmdAddPictures, Qt::Key_Space);
        QCOMPARE(m_dialogs.size(), 2);
        QVERIFY(!m_dialogs.last().save);
        const QRect panel = guide->ScrollBoxSmall->geometry();
        for (auto [button, label] : {std::pair{guide->CmdTemplate, guide->LblTemplate}, {guide->CmdAddPictures, guide->LblAddPictures}}) {
            QCOMPARE(button->geometry().size(), guide->CmdClose->geometry().size());
            QCOMPARE(button->y(), guide->CmdClose->y());
            QVERIFY(button->x() > guide->Label3->geometry().right());
            QCOMPARE(label->font(), guide->Label3->font());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
            QVERIFY2(label->geometry().right() < panel.right(), "inside the panel");
            QVERIFY(!label->geometry().intersects(guide->Label3->geometry()));
        }
        QVERIFY(guide->LblTemplate->geometry().right() < guide->CmdAddPictures->x());
    }

    void theTemplateIsMadeFromTheGamesModelAndTexture() {
        SVRAIL_OPENARENA_PAK0(pak0);
        const QString baseq3 = m_prefix->gameDir() + "/baseq3";
        QVERIFY(QDir().mkpath(baseq3) && QFile::link(pak0, baseq3 + "/pak0.pk3"));
        const QString md3 = m_out.filePath("railgun.md3");
        QProcess python;
        python.start(judges::kPython, {"-c", QString::fromUtf8(kMaker), pak0, baseq3 + "/zz-railgun1.pk3", md3, m_out.path()});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);

        frmHowToMakeYourOwnSkin* guide = openGuide();
        QVERIFY(guide);
        const QString psd = m_out.filePath("Railgun paint template.psd");
        m_answer = {psd};
        QTest::mouseClick(guide->CmdTemplate, Qt::LeftButton);
        // The game's railgun is read off the window's thread first.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.size(), 1, 10000);
        QVERIFY(m_dialogs[0].save);
        QCOMPARE(m_dialogs[0].name, QStringLiteral("Railgun paint template.psd"));
        // The template is drawn and written off the window's thread too.
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 1, 30000);
        QVERIFY2(m_boxes[0].prompt.startsWith("The paint template is saved:\n\n" + psd + "\n" + m_out.filePath("Railgun paint template.png")),
                 qPrintable(m_boxes[0].prompt));
        QVERIFY2(!m_boxes[0].prompt.contains("no outline"), qPrintable(m_boxes[0].prompt));

        // GIMP opens it and lists its layers; ImageMagick reads its composite.
        QVERIFY2(judges::haveGimp(), "GIMP's batch mode is the judge");
        const judges::Seen gimp = judges::gimp(psd, m_out.path());
        QVERIFY2(gimp.failure.isEmpty(), qPrintable(gimp.failure));
        QCOMPARE(int(gimp.layers.size()), 2);
        QCOMPARE(gimp.layers[0].name, PaintTemplate::textureLayer());
        QVERIFY2(gimp.layers[1].name.startsWith(PaintTemplate::outlineLayer() + QStringLiteral(": gun")),
                 qPrintable(gimp.layers[1].name));
        for (const judges::Layer& layer : gimp.layers) QCOMPARE(QSize(layer.width, layer.height), QSize(256, 256));
        const QImage composite = judges::imageMagickComposite(psd, m_out.path());
        QCOMPARE(composite.size(), QSize(256, 256));
        // The outline's pixels where the model's own coordinates put its edges, every edge drawn.
        QProcess judge;
        judge.start(judges::kPython, {QStringLiteral(SVRAIL_SOURCE_DIR "/tests/guide/template_judge.py"), psd, md3,
                                        QStringLiteral("gun"), QStringLiteral("1")});
        QVERIFY(judge.waitForFinished(120000));
        const QJsonObject seen = QJsonDocument::fromJson(judge.readAllStandardOutput()).object();
        QVERIFY2(!seen.isEmpty(), qPrintable(QString::fromUtf8(judge.readAllStandardError())));
        QVERIFY2(seen["drawn"].toInt() > 1000, "the outline is drawn");
        QCOMPARE(seen["far"].toInt(), 0);
        QCOMPARE(seen["missed"].toInt(), 0);
        QVERIFY(QImage(m_out.filePath("Railgun paint template.png")).size() == QSize(256, 256));
    }

    void withoutTheGameTheTemplateHoldsTheToolsTextureAndSaysWhy() {
        QVERIFY(Register::DeleteRegValue(GameFolder::kKey, GameFolder::kValue).toBool());
        frmHowToMakeYourOwnSkin* guide = openGuide();
        QVERIFY(guide);
        const QString psd = m_out.filePath("no game.psd");
        m_answer = {psd};
        QTest::mouseClick(guide->CmdTemplate, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 1, 30000);
        QVERIFY2(m_boxes[0].prompt.contains("It has no outline of the model, and its texture is the one SV Rail "
                                            "Vevevoz has (256 x 256): the game folder is not known yet"),
                 qPrintable(m_boxes[0].prompt));
        QVERIFY(QFileInfo::exists(psd) && QFileInfo::exists(m_out.filePath("no game.png")));
    }

    void cancellingTheDialogSavesNothing() {
        frmHowToMakeYourOwnSkin* guide = openGuide();
        QVERIFY(guide);
        m_answer = {};
        const QStringList before = QDir(m_out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QTest::mouseClick(guide->CmdTemplate, Qt::LeftButton);
        QTest::mouseClick(guide->CmdAddPictures, Qt::LeftButton);
        // The game's railgun is read off the window's thread first.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.size(), 2, 10000);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(QDir(m_out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void picturesAddedShowInTheListOnceTheGuideIsClosed() {
        QImage png(64, 48, QImage::Format_ARGB32);
        png.fill(QColor(20, 200, 60));
        QVERIFY(png.save(m_out.filePath("Grass.png"), "PNG"));
        QVERIFY(files::write(m_out.filePath("readme.txt"), "no picture\n"));
        frmHowToMakeYourOwnSkin* guide = openGuide();
        QVERIFY(guide);
        m_answer = {m_out.filePath("Grass.png"), m_out.filePath("readme.txt")};
        QTest::mouseClick(guide->CmdAddPictures, Qt::LeftButton);
        QCOMPARE(m_dialogs.size(), 1);
        QVERIFY(!m_dialogs[0].save);
        // The pictures are read and written off the window's thread.
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 1, 30000);
        const QString text = m_boxes[0].prompt;
        QVERIFY2(text.startsWith("Added to your skins folder " + m_prefix->program("Skins") + ":\n\n  Grass.jpg\n\n"
                                 "The skin list shows them when you close this guide."),
                 qPrintable(text));
        QVERIFY2(text.contains("The game scales a picture whose sides are not powers of two") && text.contains("Grass.jpg (64 x 48)"),
                 qPrintable(text));
        QVERIFY2(text.contains("Not added:\n\n  readme.txt is no picture"), qPrintable(text));
        QTest::mouseClick(guide->CmdClose, Qt::LeftButton);
        flushDeletes();
        auto* main = rt::Form::Find<frmSVVevevoz>();
        QVERIFY(main);
        QStringList listed;
        for (const rt::FoundFile& f : main->FileList->Files()) listed << f.name;
        QCOMPARE(listed, (QStringList{"Grass.jpg", "Red.jpg"}));
    }
};

QTEST_MAIN(PaintAndPicturesTest)
#include "tst_paintandpictures.moc"
