// The run time: the error object, the collection, the code page, message and input boxes, the
// mouse pointer, the program folder and twips.
#include "fixtures/boxrecorder.h"
#include "platform/system/collection.h"
#include "platform/runtime/runtime.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// Answers the next modal dialog once it is up.
template <class Dialog, class Answer>
void answerNextDialog(Answer answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, [answer] { answerNextDialog<Dialog>(answer); });
            return;
        }
        answer(dialog);
    });
}

}  // namespace

class RuntimeTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        rt::setTwipsPerPixelForTesting(0, 0);
        rt::setScreenMousePointer(rt::vbDefault);
    }

    void eachErrorNumberHasTheRunTimesText_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        const QList<QPair<int, QString>> texts = {
            {5, "Invalid procedure call or argument"},
            {6, "Overflow"},
            {9, "Subscript out of range"},
            {48, "Error in loading DLL"},
            {52, "Bad file name or number"},
            {53, "File not found"},
            {57, "Device I/O error"},
            {58, "File already exists"},
            {70, "Permission denied"},
            {75, "Path/File access error"},
            {76, "Path not found"},
            {429, "ActiveX component can't create object"},
            {438, "Object doesn't support this property or method"},
            {453, "Specified DLL function not found"},
            {457, "This key is already associated with an element of this collection"},
            {1234, "Application-defined or object-defined error"},
            {rt::vbObjectError + 2001, "Application-defined or object-defined error"},
        };
        for (const auto& [number, text] : texts)
            QTest::addRow("error %d has the run time's text", number) << number << text;
    }
    void eachErrorNumberHasTheRunTimesText() {
        QFETCH(int, number);
        QFETCH(QString, description);
        QCOMPARE(rt::errorDescription(number), description);
        try {
            rt::raise(number);
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.source(), QString());
            QCOMPARE(e.description(), description);
        }
    }

    void anErrorKeepsGivenTextsAndTakesANewSource() {
        try {
            rt::raise(rt::vbObjectError + 2001, "CGZipFiles::AddFile", "File is already in Zip List");
            QFAIL("raise returned");
        } catch (const rt::Error& e) {
            QCOMPARE(e.description(), QString("File is already in Zip List"));
            const rt::Error again = e.withSource("CGZipFiles::MakeZipFile");
            QCOMPARE(again.number(), rt::vbObjectError + 2001);
            QCOMPARE(again.source(), QString("CGZipFiles::MakeZipFile"));
            QCOMPARE(again.description(), e.description());
            QCOMPARE(QByteArray(again.what()), QByteArray("-2147219503 File is already in Zip List"));
        }
    }

    void collectionKeysIgnoreCaseAndKeepOrder() {
        rt::Collection items;
        items.Add(1, "Alpha");
        items.Add(2, "beta");
        items.Add(3, "GAMMA");
        QCOMPARE(items.Count(), 3);
        QCOMPARE(items.Item("ALPHA").toInt(), 1);
        QCOMPARE(items.Item("Gamma").toInt(), 3);
        QVERIFY(items.Contains("BETA"));
        QCOMPARE(items.Item(2).toInt(), 2);

        items.Remove("Beta");
        QStringList keys;
        for (const auto& entry : items) keys << entry.key;
        QCOMPARE(keys, QStringList({"Alpha", "GAMMA"}));
        QCOMPARE(items.Item(2).toInt(), 3);
        QVERIFY(!items.Contains("beta"));
    }

    void misusingACollectionRaisesTheRunTimesErrors_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("number");
        QTest::newRow("adding a key present in another case is error 457") << 0 << 457;
        QTest::newRow("an item under a missing key is error 5") << 1 << 5;
        QTest::newRow("removing a missing key is error 5") << 2 << 5;
        QTest::newRow("index 0 is out of range, error 9") << 3 << 9;
        QTest::newRow("an index past the end is out of range, error 9") << 4 << 9;
    }
    void misusingACollectionRaisesTheRunTimesErrors() {
        QFETCH(int, operation);
        QFETCH(int, number);
        rt::Collection items;
        items.Add("a", "Key");
        try {
            switch (operation) {
            case 0: items.Add("b", "KEY"); break;
            case 1: items.Item("other"); break;
            case 2: items.Remove("other"); break;
            case 3: items.Item(0); break;
            case 4: items.Item(2); break;
            }
            QFAIL("expected an error");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), number);
        }
        QCOMPARE(items.Count(), 1);
    }

    void boxHooksSeeTheDefaultTitle() {
        BoxRecorder<> boxes;
        boxes.answerMessages({rt::vbYes});
        QCOMPARE(rt::MsgBox("Some files are corrupt", rt::vbInformation), int(rt::vbYes));
        rt::MsgBox("Other", rt::vbOKOnly, "Storm Vault Rail Vevevoz");
        QCOMPARE(boxes.messages().size(), 2);
        QCOMPARE(boxes.messages()[0].prompt, QString("Some files are corrupt"));
        QCOMPARE(boxes.messages()[0].style, 64);
        QCOMPARE(boxes.messages()[0].title, QString("SV Rail Vevevoz"));
        QCOMPARE(boxes.messages()[1].title, QString("Storm Vault Rail Vevevoz"));

        boxes.answerInputs({"secret"});
        QCOMPARE(rt::InputBox("Password", QString(), "x"), QString("secret"));
        QCOMPARE(boxes.inputs().size(), 1);
        QCOMPARE(boxes.inputs()[0].title, QString("SV Rail Vevevoz"));
        QCOMPARE(boxes.inputs()[0].defaultText, QString("x"));
    }

    void aRealMessageBoxShowsTheButtonsAndIconOfItsStyle_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("press");  // index of the button pressed
        QTest::addColumn<int>("result");
        QTest::newRow("style 64 is an information box with OK")
            << 64 << QStringList{"OK"} << int(QMessageBox::Information) << 0 << int(rt::vbOK);
        QTest::newRow("style 0 is OK alone, without icon")
            << 0 << QStringList{"OK"} << int(QMessageBox::NoIcon) << 0 << int(rt::vbOK);
        QTest::newRow("style 48 + 3 is a warning with yes, no and cancel; no answers 7")
            << 51 << QStringList{"&Yes", "&No", "Cancel"} << int(QMessageBox::Warning) << 1 << int(rt::vbNo);
        QTest::newRow("style 16 + 2 is critical with abort, retry, ignore; ignore answers 5")
            << 18 << QStringList{"Abort", "Retry", "Ignore"} << int(QMessageBox::Critical) << 2 << int(rt::vbIgnore);
        QTest::newRow("style 32 + 1 is a question with OK and cancel; cancel answers 2")
            << 33 << QStringList{"OK", "Cancel"} << int(QMessageBox::Question) << 1 << int(rt::vbCancel);
    }
    void aRealMessageBoxShowsTheButtonsAndIconOfItsStyle() {
        QFETCH(int, style);
        QFETCH(QStringList, buttons);
        QFETCH(int, icon);
        QFETCH(int, press);
        QFETCH(int, result);
        QString title, text;
        QStringList shown;
        int shownIcon = -1;
        answerNextDialog<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            QList<QAbstractButton*> order;
            for (QAbstractButton* b : box->buttons()) order << b;
            std::sort(order.begin(), order.end(), [box](QAbstractButton* a, QAbstractButton* b) {
                return box->standardButton(a) < box->standardButton(b);
            });
            for (QAbstractButton* b : order) shown << b->text();
            order.at(press)->click();
        });
        QCOMPARE(rt::MsgBox("<b>not rich</b>", style), result);
        QCOMPARE(title, QString("SV Rail Vevevoz"));
        QCOMPARE(text, QString("<b>not rich</b>"));
        QCOMPARE(shownIcon, icon);
        QCOMPARE(shown, buttons);
    }

    void aRealInputBoxGivesWhatWasTypedOrNothing() {
        answerNextDialog<QInputDialog>([](QInputDialog* d) {
            d->setTextValue("typed");
            d->accept();
        });
        QCOMPARE(rt::InputBox("Password for x.jpg"), QString("typed"));
        answerNextDialog<QInputDialog>([](QInputDialog* d) { d->reject(); });
        QCOMPARE(rt::InputBox("Password for x.jpg", "Title", "default"), QString());
    }

    // The list form: a list that can't be edited, the first entry chosen to begin with; what the
    // player picks comes back, and cancelling gives the empty text. A hook sees the entries.
    void theListFormOfTheInputBoxGivesThePickOrNothing() {
        const QStringList folders{"/home/me/.q3a", "/opt/quake3"};
        QStringList shown;
        bool editable = true, asList = false;
        QString title, first;
        answerNextDialog<QInputDialog>([&](QInputDialog* d) {
            shown = d->comboBoxItems();
            editable = d->isComboBoxEditable();
            asList = d->testOption(QInputDialog::UseListViewForComboBoxItems);
            title = d->windowTitle();
            first = d->textValue();
            d->setTextValue("/opt/quake3");
            d->accept();
        });
        QCOMPARE(rt::InputBox("Choose a folder", folders), QString("/opt/quake3"));
        QCOMPARE(shown, folders);
        QVERIFY(!editable);
        QVERIFY(asList);
        QCOMPARE(title, QString("SV Rail Vevevoz"));
        QCOMPARE(first, QString("/home/me/.q3a"));
        answerNextDialog<QInputDialog>([](QInputDialog* d) { d->reject(); });
        QCOMPARE(rt::InputBox("Choose a folder", folders, "Title"), QString());

        rt::InputBoxCall asked;
        rt::setInputBoxHook([&asked](const rt::InputBoxCall& call) {
            asked = call;
            return call.items.last();
        });
        QCOMPARE(rt::InputBox("Choose a folder", folders), QString("/opt/quake3"));
        QCOMPARE(asked.items, folders);
        QCOMPARE(asked.prompt, QString("Choose a folder"));
    }

    void theMousePointerKeepsAtMostOneOverride() {
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        rt::setScreenMousePointer(rt::vbHourglass);
        rt::setScreenMousePointer(rt::vbHourglass);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(rt::screenMousePointer(), int(rt::vbHourglass));
        rt::setScreenMousePointer(rt::vbArrow);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(rt::screenMousePointer(), int(rt::vbArrow));
        rt::setScreenMousePointer(rt::vbHourglass);
        rt::setScreenMousePointer(rt::vbDefault);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void twipConversionsRoundToTheNearestPixel_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("twipsBack");  // the pixels in twips again
        QTest::newRow("at 15 twips a pixel (96 dpi) 3090 twips are 206 pixels") << 15.0 << 3090.0 << 206 << 3090;
        QTest::newRow("at 12 twips a pixel (120 dpi) 3090 twips round to the nearest pixel, 258")
            << 12.0 << 3090.0 << 258 << 3096;
        QTest::newRow("at 10 twips a pixel (144 dpi) 1185 twips round to 119 pixels") << 10.0 << 1185.0 << 119 << 1190;
    }
    void twipConversionsRoundToTheNearestPixel() {
        QFETCH(double, factor);
        QFETCH(double, twips);
        QFETCH(int, pixels);
        QFETCH(int, twipsBack);
        rt::setTwipsPerPixelForTesting(factor, factor);
        QCOMPARE(rt::twipsToPixelsX(twips), pixels);
        QCOMPARE(rt::twipsToPixelsY(twips), pixels);
        QCOMPARE(rt::pixelsToTwipsX(pixels), twipsBack);
    }

    void twipsFollowTheScreensLogicalDpi() {
        // The offscreen screen has 96 logical dpi; scaled desktops are checked in tests/main/tst_scale_x11.
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
        QCOMPARE(rt::twipsPerPixelX(), 15.0);
        QCOMPARE(rt::twipsPerPixelY(), 15.0);
    }

    void appPathIsTheProgramsFolderNotTheWorkingFolder() {
        const QString old = QDir::currentPath();
        QDir::setCurrent(QDir::tempPath());
        QCOMPARE(rt::appPath(), QFileInfo(QStringLiteral(SVRAIL_TEST_BIN_DIR)).canonicalFilePath());
        QDir::setCurrent(old);
        rt::setAppPathForTesting("/some/where");
        QCOMPARE(rt::appPath(), QString("/some/where"));
        rt::setAppPathForTesting(QString());
        QCOMPARE(rt::appPath(), QFileInfo(QStringLiteral(SVRAIL_TEST_BIN_DIR)).canonicalFilePath());
    }
};

QTEST_MAIN(RuntimeTest)
#include "tst_runtime.moc"
