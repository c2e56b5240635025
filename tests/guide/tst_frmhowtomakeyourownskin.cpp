// The guide window on Qt's offscreen platform: the arrows and the scroll tick, the focus on opening,
// and the hand-over with the main window in both directions.
#include "fixtures/prefixfixture.h"
#include "guide/frmhowtomakeyourownskin.h"
#include "main/frmsvvevevoz.h"
#include "startup/windowowner.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QtTest>

namespace {

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Notes which widgets are painted, to tell a paint done at once from one queued for later.
class PaintWatch : public QObject {
public:
    QSet<QObject*> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.insert(watched);
        return false;
    }
};

}  // namespace

class GuideTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void arrowsScrollTheText_data();
    void arrowsScrollTheText();
    void aMoveIsPaintedBeforeTheTickEnds();
    void theFocusIsOnCloseRightAfterOpening();
    void helpAndCloseHandTheWindowsPlaceOver_data();
    void helpAndCloseHandTheWindowsPlaceOver();
    void reopeningShowsTheTextFromTheTop();

private:
    frmSVVevevoz* openMain();
    frmHowToMakeYourOwnSkin* openGuide();
    // The guide with its timer stopped, so that only the test's own ticks move the text.
    frmHowToMakeYourOwnSkin* openGuideForTicks();

    std::unique_ptr<PrefixFixture> m_prefix;
};

void GuideTest::init() {
    rt::setTwipsPerPixelForTesting(15, 15);
    m_prefix = std::make_unique<PrefixFixture>();
    QVERIFY(m_prefix->isValid());
    QImage skin(64, 64, QImage::Format_RGB32);
    skin.fill(Qt::darkRed);
    QVERIFY(skin.save(m_prefix->programDir() + "/Skins/red.jpg", "JPEG"));
}

void GuideTest::cleanup() {
    for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
    flushDeletes();
    QCOMPARE(rt::Form::loadedCount(), 0);
    m_prefix.reset();
    rt::setTwipsPerPixelForTesting(0, 0);
}

frmSVVevevoz* GuideTest::openMain() {
    auto* main = WindowOwner::LoadMainWindow();
    if (main) {
        main->Show();
        if (!QTest::qWaitForWindowExposed(main)) return nullptr;
    }
    return main;
}

frmHowToMakeYourOwnSkin* GuideTest::openGuide() {
    frmSVVevevoz* main = openMain();
    if (!main) return nullptr;
    QTest::mouseClick(main->CmdHelp, Qt::LeftButton);
    auto* guide = rt::Form::Find<frmHowToMakeYourOwnSkin>();
    if (guide && !QTest::qWaitForWindowExposed(guide)) return nullptr;
    return guide;
}

frmHowToMakeYourOwnSkin* GuideTest::openGuideForTicks() {
    auto* guide = openGuide();
    if (guide) guide->Timer1->setEnabled(false);
    return guide;
}

void GuideTest::arrowsScrollTheText_data() {
    QTest::addColumn<bool>("fromBottom");  // scrolled to -2300 first
    QTest::addColumn<QString>("arrow");    // "" for no press at all
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("releaseAfter");  // ticks; -1 holds it through every tick
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("finalTop");
    QTest::addColumn<int>("finalY");  // the text box's top in pixels at 15 twips a pixel

    QTest::newRow("ticks before any press move nothing") << false << "" << Qt::LeftButton << -1 << 0 << 0 << 0;
    QTest::newRow("holding the lower arrow from the top moves the text up 23 times, to -2300")
        << false << "Image2" << Qt::LeftButton << -1 << 23 << -2300 << -153;
    QTest::newRow("holding the upper arrow at the top moves nothing")
        << false << "Image3" << Qt::LeftButton << -1 << 0 << 0 << 0;
    QTest::newRow("holding the upper arrow from -2300 brings the text back to the top in 23 moves")
        << true << "Image3" << Qt::LeftButton << -1 << 23 << 0 << 0;
    QTest::newRow("holding the lower arrow at -2300 moves nothing")
        << true << "Image2" << Qt::LeftButton << -1 << 0 << -2300 << -153;
    QTest::newRow("releasing the lower arrow stops the text from the next tick on")
        << false << "Image2" << Qt::LeftButton << 5 << 5 << -500 << -33;
    QTest::newRow("releasing the upper arrow stops the text from the next tick on")
        << true << "Image3" << Qt::LeftButton << 7 << 7 << -1600 << -107;
    QTest::newRow("the right button on the lower arrow scrolls as the left does")
        << false << "Image2" << Qt::RightButton << -1 << 23 << -2300 << -153;
    QTest::newRow("the middle button on the lower arrow scrolls as the left does")
        << false << "Image2" << Qt::MiddleButton << -1 << 23 << -2300 << -153;
    QTest::newRow("the right button on the upper arrow scrolls as the left does")
        << true << "Image3" << Qt::RightButton << -1 << 23 << 0 << 0;
    QTest::newRow("the middle button on the upper arrow scrolls as the left does")
        << true << "Image3" << Qt::MiddleButton << -1 << 23 << 0 << 0;
}

void GuideTest::arrowsScrollTheText() {
    QFETCH(bool, fromBottom);
    QFETCH(QString, arrow);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, releaseAfter);
    QFETCH(int, moves);
    QFETCH(int, finalTop);
    QFETCH(int, finalY);

    frmHowToMakeYourOwnSkin* guide = openGuideForTicks();
    QVERIFY(guide);
    QCOMPARE(guide->ScrollTop(), 0);
    if (fromBottom) {
        QTest::mousePress(guide->Image2, Qt::LeftButton);
        for (int i = 0; i < 30; ++i) guide->Timer1_Timer();
        QTest::mouseRelease(guide->Image2, Qt::LeftButton);
        QCOMPARE(guide->ScrollTop(), -2300);
    }

    QWidget* pressed = arrow.isEmpty() ? nullptr : guide->findChild<QWidget*>(arrow);
    QVERIFY(arrow.isEmpty() || pressed);
    if (pressed) QTest::mousePress(pressed, button);
    const int step = arrow == QLatin1String("Image2") ? -100 : 100;
    int seen = 0;
    for (int tick = 1; tick <= 40; ++tick) {
        const int before = guide->ScrollTop();
        guide->Timer1_Timer();
        if (guide->ScrollTop() != before) {
            ++seen;
            QVERIFY2(guide->ScrollTop() - before == step,
                     qPrintable(QStringLiteral("tick %1 moved from %2 to %3, expected a step of %4")
                                    .arg(tick)
                                    .arg(before)
                                    .arg(guide->ScrollTop())
                                    .arg(step)));
        }
        if (tick == releaseAfter) QTest::mouseRelease(pressed, button);
    }
    QCOMPARE(seen, moves);
    QCOMPARE(guide->ScrollTop(), finalTop);
    QCOMPARE(guide->ScrollBoxLarge->pos(), QPoint(0, finalY));
}

void GuideTest::aMoveIsPaintedBeforeTheTickEnds() {
    frmHowToMakeYourOwnSkin* guide = openGuideForTicks();
    QVERIFY(guide);
    QTest::mousePress(guide->Image2, Qt::LeftButton);
    PaintWatch watch;
    guide->ScrollBoxLarge->installEventFilter(&watch);

    guide->Timer1_Timer();  // no event loop runs between the move and the check
    QCOMPARE(guide->ScrollTop(), -100);
    QVERIFY2(watch.painted.contains(guide->ScrollBoxLarge), "the moved text box is painted at once");
}

void GuideTest::theFocusIsOnCloseRightAfterOpening() {
    frmHowToMakeYourOwnSkin* guide = openGuide();
    QVERIFY(guide);
    QVERIFY(QTest::qWaitForWindowActive(guide));
    QCOMPARE(QApplication::focusWidget(), guide->CmdClose);
}

void GuideTest::helpAndCloseHandTheWindowsPlaceOver_data() {
    QTest::addColumn<bool>("byTheWindowManager");  // else by the close button
    QTest::newRow("the close button brings the main window back where the guide stood") << false;
    QTest::newRow("a close from the window manager (Alt+F4) does what the close button does") << true;
}

void GuideTest::helpAndCloseHandTheWindowsPlaceOver() {
    QFETCH(bool, byTheWindowManager);
    QPointer<frmSVVevevoz> main = openMain();
    QVERIFY(main);
    main->setTop(1500);
    main->setLeft(3000);
    main->FileList->setListIndex(1);  // the first skin, below the game's own railgun
    QVERIFY(!main->ImgPreview->Picture().isNull());
    const qint64 background = main->Picture().cacheKey();

    QTest::mouseClick(main->CmdHelp, Qt::LeftButton);
    QCOMPARE(rt::Form::loadedCount(), 1);
    QPointer<frmHowToMakeYourOwnSkin> guide = rt::Form::Find<frmHowToMakeYourOwnSkin>();
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->Top(), 1500);
    QCOMPARE(guide->Left(), 3000);
    QVERIFY(!main->isVisible());

    // The background is the main window's own picture, and outlives the main window.
    QCOMPARE(guide->Picture().cacheKey(), background);
    flushDeletes();
    QVERIFY(main.isNull());
    QCOMPARE(guide->Picture().size(), QSize(480, 280));
    QCOMPARE(guide->Picture().cacheKey(), background);
    QCOMPARE(guide->windowOpacity(), 240.0 / 255.0);
    QVERIFY(guide->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!guide->mask().isEmpty());

    guide->setTop(2400);  // where a drag left it
    guide->setLeft(4500);
    if (byTheWindowManager)
        QVERIFY2(guide->close(), "the guide takes the close");
    else
        QTest::mouseClick(guide->CmdClose, Qt::LeftButton);
    QCOMPARE(rt::Form::loadedCount(), 1);
    auto* back = rt::Form::Find<frmSVVevevoz>();
    QVERIFY(back);
    QVERIFY(back->isVisible());
    QCOMPARE(back->Top(), 2400);
    QCOMPARE(back->Left(), 4500);
    QCOMPARE(back->FileList->ListIndex(), -1);
    QVERIFY(back->ImgPreview->Picture().isNull());
    flushDeletes();
    QVERIFY(guide.isNull());
}

void GuideTest::reopeningShowsTheTextFromTheTop() {
    frmHowToMakeYourOwnSkin* guide = openGuideForTicks();
    QVERIFY(guide);
    QTest::mousePress(guide->Image2, Qt::LeftButton);
    for (int i = 0; i < 10; ++i) guide->Timer1_Timer();
    QCOMPARE(guide->ScrollTop(), -1000);
    QTest::mouseClick(guide->CmdClose, Qt::LeftButton);  // the arrow is still held
    flushDeletes();

    auto* main = rt::Form::Find<frmSVVevevoz>();
    QVERIFY(main);
    QTest::mouseClick(main->CmdHelp, Qt::LeftButton);
    auto* again = rt::Form::Find<frmHowToMakeYourOwnSkin>();
    QVERIFY(again);
    QCOMPARE(again->ScrollTop(), 0);
    QCOMPARE(again->ScrollBoxLarge->pos(), QPoint(0, 0));
    QVERIFY2(again->sDirection.isEmpty(), "no press carries over from the last opening");
}

QTEST_MAIN(GuideTest)
#include "tst_frmhowtomakeyourownskin.moc"
