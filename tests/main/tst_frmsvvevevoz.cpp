// The main window: its layout, its load step with and without Skins, the list and the preview.
#include "fixtures/boxrecorder.h"
#include "fixtures/prefixfixture.h"
#include "main/frmsvvevevoz.h"
#include "platform/system/files.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/pictures.h"
#include "platform/runtime/windowsys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>

namespace {
// A solid JPEG of one colour.
void writeJpeg(const QString& path, QColor colour, int size = 64, bool progressive = false) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QImageWriter writer(path, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    QVERIFY2(writer.write(image), qPrintable(writer.errorString()));
    if (progressive) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().contains("\xFF\xC2"), "no progressive frame marker written");
    }
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QColor previewCentre(frmSVVevevoz* form) {
    const QImage image = form->ImgPreview->Picture().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

QStringList entries(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}
}  // namespace

class TestFrmSVVevevoz : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theWindowHasItsSizeTitleControlsAndFrames();
    void theBackgroundIsTheArtwork();
    void theListShowsOrdinaryJpegFilesWithoutRegardToCase();
    void anEmptySkinsFolderGivesAnEmptyList();
    void aMissingSkinsFolderGivesARectangleListingTheWorkingFolder();
    void theWindowOpensWithNoSelectionAndTheFocusInTheList();
    void clickingAnEntryPreviewsIt();
    void arrowKeysPreviewEachEntryInTurn();
    void anUnreadablePictureLeavesThePreviewEmpty_data();
    void anUnreadablePictureLeavesThePreviewEmpty();
    void aLargeJpegIsDecodedAtThePreviewSize();
    void theTabOrderRunsFromTheListThroughTheButtons();
    void closeUnloadsTheWindow();

private:
    frmSVVevevoz* load();
    QString skins() const { return m_prefix->program(QStringLiteral("Skins")); }

    std::unique_ptr<PrefixFixture> m_prefix;  // its program folder holds an empty Skins
    std::optional<BoxRecorder<>> m_boxes;
};

void TestFrmSVVevevoz::init() {
    m_prefix = std::make_unique<PrefixFixture>();
    QVERIFY(m_prefix->isValid());
    m_boxes.emplace();
}

void TestFrmSVVevevoz::cleanup() {
    for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_boxes.reset();
    m_prefix.reset();
}

void TestFrmSVVevevoz::theBackgroundIsTheArtwork() {
    const QString background = QStringLiteral(":/background.bmp");
    const QString missing = QStringLiteral(":/missing.bmp");
    const QImage artwork = QImage(background).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(artwork.size(), QSize(480, 280));
    // From the copy the build decoded, each time it is asked for; the form gets the same.
    for (int round = 0; round < 2; ++round)
        QCOMPARE(rt::resourcePicture(background).toImage().convertToFormat(QImage::Format_RGB32), artwork);
    QVERIFY(rt::resourcePicture(missing).isNull());
    frmSVVevevoz* form = load();
    QVERIFY(form);
    QCOMPARE(form->Picture().toImage().convertToFormat(QImage::Format_RGB32), artwork);
}

frmSVVevevoz* TestFrmSVVevevoz::load() {
    frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
    if (form) {
        form->Show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form)) qWarning("the window did not become active");
    }
    return form;
}

void TestFrmSVVevevoz::theWindowHasItsSizeTitleControlsAndFrames() {
    frmSVVevevoz* form = load();
    QVERIFY(form);
    QCOMPARE(form->size(), QSize(485, 283));
    QCOMPARE(form->windowTitle(), QStringLiteral("SV Vevevoz BETA"));
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form->windowType(), Qt::Window);
    QCOMPARE(form->ImgPreview->geometry(), QRect(48, 64, 157, 157));
    QCOMPARE(form->FileList->geometry(), QRect(216, 64, 209, 93));
    QVERIFY(form->shapeRegion().handle());
    QVERIFY(!form->mask().isEmpty());

    // Each label keeps its left edge, takes the width of its text and stays clear of its button.
    const std::pair<QWidget*, QWidget*> pairs[] = {
        {form->Label1, form->CmdApply}, {form->Label2, form->CmdHelp}, {form->Label3, form->CmdClose}};
    const int lefts[] = {296, 244, 281};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pairs[i].first->x(), lefts[i]);
        QVERIFY2(pairs[i].first->geometry().right() < pairs[i].second->x(),
                 qPrintable(pairs[i].first->objectName() + " runs into its button"));
        QCOMPARE(pairs[i].first->font().family(), QStringLiteral("Liberation Sans"));
        QVERIFY(pairs[i].first->font().bold());
    }

    // The sunken frame is drawn above whatever picture the preview shows.
    QPixmap white(157, 157);
    white.fill(Qt::white);
    form->ImgPreview->setPicture(white);
    const QImage shot = form->grab().toImage();
    QCOMPARE(shot.pixelColor(120, 64), QColor(0x40, 0x40, 0x40));   // Line1, top
    QCOMPARE(shot.pixelColor(48, 140), QColor(0x40, 0x40, 0x40));   // Line2, left
    QCOMPARE(shot.pixelColor(120, 220), QColor(0xC0, 0xC0, 0xC0));  // Line3, bottom
    QCOMPARE(shot.pixelColor(204, 140), QColor(0xC0, 0xC0, 0xC0));  // Line4, right
    QCOMPARE(shot.pixelColor(120, 140), QColor(Qt::white));
    // The bars frame the list in its own grey.
    QCOMPARE(shot.pixelColor(300, 58), QColor(0x73, 0x73, 0x73));
    QCOMPARE(shot.pixelColor(210, 100), QColor(0x73, 0x73, 0x73));
}

void TestFrmSVVevevoz::theListShowsOrdinaryJpegFilesWithoutRegardToCase() {
    const QDir dir(skins());
    writeJpeg(dir.filePath("b.JPG"), Qt::red);
    writeJpeg(dir.filePath("a.jpg"), Qt::green);
    writeJpeg(dir.filePath("c.Jpg"), Qt::blue);
    writeJpeg(dir.filePath("d.jpeg"), Qt::blue);
    writeJpeg(dir.filePath("e.png"), Qt::blue);
    writeJpeg(dir.filePath("f.jpg.bak"), Qt::blue);
    writeJpeg(dir.filePath(".g.jpg"), Qt::blue);
    writeJpeg(dir.filePath("h.jpg"), Qt::blue);
    QVERIFY(PrefixFixture::setDosAttributes(dir.filePath("h.jpg"), 0x2));
    QVERIFY(dir.mkdir("folder.jpg"));

    frmSVVevevoz* form = load();
    QVERIFY(form);
    QCOMPARE(m_boxes->messages().size(), 0);
    QCOMPARE(entries(form->FileList), QStringList({frmSVVevevoz::gameOwnRailgun(), "a.jpg", "b.JPG", "c.Jpg"}));
    QCOMPARE(QDir::cleanPath(rt::hostPath(form->FileList->Path())), QDir::cleanPath(skins()));
}

void TestFrmSVVevevoz::anEmptySkinsFolderGivesAnEmptyList() {
    frmSVVevevoz* form = load();
    QVERIFY(form);
    QCOMPARE(m_boxes->messages().size(), 0);
    QCOMPARE(form->FileList->count(), 1);  // the game's own railgun alone
    QTest::keyClick(form->FileList, Qt::Key_Down);
    QVERIFY(form->ImgPreview->Picture().isNull());
    QCOMPARE(form->FileList->FileName(), QString());
}

void TestFrmSVVevevoz::aMissingSkinsFolderGivesARectangleListingTheWorkingFolder() {
    QVERIFY(QDir(skins()).removeRecursively());
    const QDir working(m_prefix->workDir());
    writeJpeg(working.filePath("here.jpg"), Qt::red);
    writeJpeg(working.filePath("There.JPG"), Qt::green);
    writeBytes(working.filePath("notes.txt"), "x");
    QVERIFY(m_prefix->enterWorkDir());
    const int regionsBefore = winsys::liveRegionCount();

    frmSVVevevoz* form = load();
    QVERIFY2(form, "the window opens all the same");
    QCOMPARE(m_boxes->messages().size(), 1);
    QCOMPARE(m_boxes->messages()[0].prompt,
             QStringLiteral("The map 'Skins' was not found, please reinstall SV Rail Vevevoz."));
    QCOMPARE(m_boxes->messages()[0].style, 64);
    QCOMPARE(m_boxes->messages()[0].title, QStringLiteral("Storm Vault Rail Vevevoz"));
    QVERIFY(!form->shapeRegion().handle());
    QVERIFY(form->mask().isEmpty());
    QCOMPARE(winsys::liveRegionCount(), regionsBefore);
    QVERIFY(form->windowOpacity() < 1.0);
    QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(entries(form->FileList), QStringList({frmSVVevevoz::gameOwnRailgun(), "here.jpg", "There.JPG"}));

    // The preview works in that state too.
    form->FileList->setListIndex(2);
    QVERIFY(near(previewCentre(form), Qt::green));
    form->Unload();
    QCOMPARE(winsys::liveRegionCount(), regionsBefore);
}

void TestFrmSVVevevoz::theWindowOpensWithNoSelectionAndTheFocusInTheList() {
    writeJpeg(QDir(skins()).filePath("a.jpg"), Qt::red);
    writeJpeg(QDir(skins()).filePath("b.jpg"), Qt::green);
    frmSVVevevoz* form = load();
    QVERIFY(form);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->FileList));
    QCOMPARE(form->FileList->ListIndex(), -1);
    QCOMPARE(form->FileList->FileName(), QString());
    QVERIFY(form->FileList->selectedItems().isEmpty());
    QVERIFY(form->ImgPreview->Picture().isNull());
}

void TestFrmSVVevevoz::clickingAnEntryPreviewsIt() {
    writeJpeg(QDir(skins()).filePath("a.jpg"), Qt::red);
    // A progressive JPEG, as image editors often save them: the reader takes it like any other.
    writeJpeg(QDir(skins()).filePath("b.jpg"), QColor(0, 0, 255), 300, true);
    frmSVVevevoz* form = load();
    QVERIFY(form);
    rt::FileListBox* list = form->FileList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QCOMPARE(list->FileName(), QStringLiteral("b.jpg"));
    QVERIFY(near(previewCentre(form), QColor(0, 0, 255)));
    // Stretched to the square whatever the picture's own size.
    QCOMPARE(form->ImgPreview->Picture().deviceIndependentSize().toSize(), QSize(157, 157));
    QCOMPARE(form->ImgPreview->size(), QSize(157, 157));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QVERIFY(near(previewCentre(form), Qt::red));
}

void TestFrmSVVevevoz::arrowKeysPreviewEachEntryInTurn() {
    const QColor colours[] = {Qt::red, Qt::green, QColor(0, 0, 255)};
    for (int i = 0; i < 3; ++i) writeJpeg(QDir(skins()).filePath(QStringLiteral("%1.jpg").arg(i)), colours[i]);
    frmSVVevevoz* form = load();
    QVERIFY(form);
    QTRY_VERIFY(form->FileList->hasFocus());

    // The first arrow key selects the first entry (the game's own railgun), though Qt made it current on
    // focus; the skins follow.
    QTest::keyClick(form->FileList, Qt::Key_Down);
    QCOMPARE(form->FileList->ListIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(form->FileList, Qt::Key_Down);
        QCOMPARE(form->FileList->ListIndex(), i + 1);
        QVERIFY2(near(previewCentre(form), colours[i]), qPrintable(QStringLiteral("entry %1").arg(i)));
    }
    QTest::keyClick(form->FileList, Qt::Key_Up);
    QCOMPARE(form->FileList->ListIndex(), 2);
    QVERIFY(near(previewCentre(form), colours[1]));
}

void TestFrmSVVevevoz::anUnreadablePictureLeavesThePreviewEmpty_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a damaged JPEG leaves the preview empty") << "damaged";
    QTest::newRow("a text file named .jpg leaves the preview empty") << "text";
    QTest::newRow("an empty file leaves the preview empty") << "empty";
    QTest::newRow("a file removed since the list was read leaves the preview empty") << "removed";
}

void TestFrmSVVevevoz::anUnreadablePictureLeavesThePreviewEmpty() {
    QFETCH(QString, kind);
    const QString good = QDir(skins()).filePath("a.jpg");
    const QString bad = QDir(skins()).filePath("b.jpg");
    writeJpeg(good, Qt::red);
    if (kind == "damaged") {
        writeJpeg(bad, Qt::green);
        QFile f(bad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        for (int i = 4; i < bytes.size(); ++i) bytes[i] = char(0x5A ^ i);  // all but the start marker
        f.seek(0);
        f.write(bytes);
    } else if (kind == "text") {
        writeBytes(bad, "not a picture\n");
    } else {
        writeBytes(bad, "");
    }

    frmSVVevevoz* form = load();
    QVERIFY(form);
    if (kind == "removed") QVERIFY(QFile::remove(bad));
    form->FileList->setListIndex(1);
    QVERIFY(!form->ImgPreview->Picture().isNull());
    form->FileList->setListIndex(2);
    QVERIFY2(form->ImgPreview->Picture().isNull(), "the previous picture is not left standing");
    QVERIFY(form->isLoaded());
    QCOMPARE(m_boxes->messages().size(), 0);
    // And the list still works afterwards.
    form->FileList->setListIndex(1);
    QVERIFY(near(previewCentre(form), Qt::red));
}

void TestFrmSVVevevoz::aLargeJpegIsDecodedAtThePreviewSize() {
    // 9000 x 9000 pixels: decoded whole it passes the image reader's allocation limit and fails.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) QSKIP("ImageMagick's convert is not installed");
    const QString big = QDir(skins()).filePath("big.jpg");
    QCOMPARE(QProcess::execute(convert, {"-size", "9000x9000", "xc:#3060C0", "-quality", "60", big}), 0);
    {
        QImageReader whole(big);
        QVERIFY2(whole.read().isNull(), "the fixture must be too big to decode whole");
    }
    frmSVVevevoz* form = load();
    QVERIFY(form);
    QElapsedTimer clock;
    clock.start();
    form->FileList->setListIndex(1);
    QVERIFY(near(previewCentre(form), QColor(0x30, 0x60, 0xC0)));
    qDebug() << "preview of a 9000 x 9000 JPEG in" << clock.elapsed() << "ms";
}

void TestFrmSVVevevoz::theTabOrderRunsFromTheListThroughTheButtons() {
    frmSVVevevoz* form = load();
    QVERIFY(form);
    QTRY_VERIFY(form->FileList->hasFocus());
    QWidget* expected[] = {form->CmdApply, form->CmdHelp, form->CmdClose};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestFrmSVVevevoz::closeUnloadsTheWindow() {
    frmSVVevevoz* form = load();
    QVERIFY(form);
    QSignalSpy destroyed(form, &QObject::destroyed);
    form->CmdClose->click();
    QVERIFY(!form->isLoaded());
    QCOMPARE(rt::Form::loadedCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(destroyed.count(), 1);
}

QTEST_MAIN(TestFrmSVVevevoz)
#include "tst_frmsvvevevoz.moc"
