// The shape of both shaped windows on Qt's offscreen platform: the region and who frees it, the
// window-system region stand-ins under it, and the drag by the window's surface.
#include "chrome/shape.h"
#include "fixtures/shapedform.h"
#include "platform/runtime/form.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/windowsys.h"

#include <QCursor>
#include <QPolygon>
#include <QWindow>
#include <QtTest>

namespace {

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The outline in device pixels at 15 twips a pixel: a 480 x 280 rectangle with its corners cut at
// 45 degrees and its edges set in along the middle; point 24 closes it at point 0.
const QPolygon kOutline({{0, 20},    {20, 0},    {60, 0},   {80, 20},   {400, 20},  {420, 0},   {460, 0},
                         {480, 20},  {480, 60},  {460, 80}, {460, 200}, {480, 220}, {480, 260}, {460, 280},
                         {420, 280}, {400, 260}, {80, 260}, {60, 280},  {20, 280},  {0, 260},   {0, 220},
                         {20, 200},  {20, 80},   {0, 60},   {0, 20}});

}  // namespace

class ShapeTest : public QObject {
    Q_OBJECT

private:
    ShapedForm* form = nullptr;

private slots:
    void init() {
        winsys::setRefuseRegionsForTesting(false);
        rt::setTwipsPerPixelForTesting(15, 15);
        form = rt::Form::Load<ShapedForm>();
        QVERIFY(form);
    }
    void cleanup() {
        if (form && form->isLoaded()) form->Unload();
        form = nullptr;
        flushDeletes();
        winsys::setRefuseRegionsForTesting(false);
        rt::setTwipsPerPixelForTesting(0, 0);
    }

    void shapeRegionFollowsTheScreensTwips_data() {
        QTest::addColumn<double>("tppX");
        QTest::addColumn<double>("tppY");
        QTest::addColumn<float>("scaleX");
        QTest::addColumn<float>("scaleY");
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("offsetY");
        QTest::addColumn<QPolygon>("outline");  // in device pixels
        QTest::newRow("at 15 twips per pixel the device points are the table's")
            << 15.0 << 15.0 << 1.0f << 1.0f << 0 << 0 << kOutline;
        QTest::newRow("at 12 twips per pixel each point is 1.25 times the table's")
            << 12.0 << 12.0 << 1.0f << 1.0f << 0 << 0
            << QPolygon({{0, 25},    {25, 0},    {75, 0},    {100, 25},  {500, 25},  {525, 0},   {575, 0},
                         {600, 25},  {600, 75},  {575, 100}, {575, 250}, {600, 275}, {600, 325}, {575, 350},
                         {525, 350}, {500, 325}, {100, 325}, {75, 350},  {25, 350},  {0, 325},   {0, 275},
                         {25, 250},  {25, 100},  {0, 75},    {0, 25}});
        QTest::newRow("at 8 twips per pixel halves go to the even neighbour")
            << 8.0 << 8.0 << 1.0f << 1.0f << 0 << 0
            << QPolygon({{0, 38},    {38, 0},    {112, 0},   {150, 38},  {750, 38},  {788, 0},   {862, 0},
                         {900, 38},  {900, 112}, {862, 150}, {862, 375}, {900, 412}, {900, 488}, {862, 525},
                         {788, 525}, {750, 488}, {150, 488}, {112, 525}, {38, 525},  {0, 488},   {0, 412},
                         {38, 375},  {38, 150},  {0, 112},   {0, 38}});
        QTest::newRow("each axis takes its own twips per pixel")
            << 12.0 << 15.0 << 1.0f << 1.0f << 0 << 0
            << QPolygon({{0, 20},    {25, 0},    {75, 0},    {100, 20},  {500, 20},  {525, 0},   {575, 0},
                         {600, 20},  {600, 60},  {575, 80},  {575, 200}, {600, 220}, {600, 260}, {575, 280},
                         {525, 280}, {500, 260}, {100, 260}, {75, 280},  {25, 280},  {0, 260},   {0, 220},
                         {25, 200},  {25, 80},   {0, 60},    {0, 20}});
        QTest::newRow("scale and offset apply per axis, the offset after the scaling")
            << 15.0 << 15.0 << 0.5f << 2.0f << 3 << -7
            << QPolygon({{3, 33},    {13, -7},   {33, -7},   {43, 33},   {203, 33},  {213, -7},  {233, -7},
                         {243, 33},  {243, 113}, {233, 153}, {233, 393}, {243, 433}, {243, 513}, {233, 553},
                         {213, 553}, {203, 513}, {43, 513},  {33, 553},  {13, 553},  {3, 513},   {3, 433},
                         {13, 393},  {13, 153},  {3, 113},   {3, 33}});
    }
    void shapeRegionFollowsTheScreensTwips() {
        QFETCH(double, tppX);
        QFETCH(double, tppY);
        QFETCH(float, scaleX);
        QFETCH(float, scaleY);
        QFETCH(int, offsetX);
        QFETCH(int, offsetY);
        QFETCH(QPolygon, outline);
        rt::setTwipsPerPixelForTesting(tppX, tppY);
        const int before = winsys::liveRegionCount();
        HRGN held = nullptr;
        HRGN made = MakeWindowRegion(held, scaleX, scaleY, int16_t(offsetX), int16_t(offsetY));
        QCOMPARE(held, made);
        QCOMPARE(winsys::liveRegionCount(), before + 1);  // the polygon region is gone again
        QCOMPARE(winsys::regionOf(made), QRegion(outline, Qt::OddEvenFill));
        QVERIFY(DeleteObject(made));
    }

    void shapeRegionCoversExactlyThePolygon_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("inside");
        QTest::newRow("the middle is inside") << QPoint(240, 140) << true;
        QTest::newRow("the top-left corner is cut") << QPoint(5, 5) << false;
        QTest::newRow("a pixel just inside the top-left cut is inside") << QPoint(12, 12) << true;
        QTest::newRow("the top-right corner is cut") << QPoint(474, 5) << false;
        QTest::newRow("the bottom-right corner is cut") << QPoint(474, 274) << false;
        QTest::newRow("the bottom-left corner is cut") << QPoint(5, 274) << false;
        QTest::newRow("the top edge is set in along its middle") << QPoint(240, 10) << false;
        QTest::newRow("a pixel below the top set-in is inside") << QPoint(240, 20) << true;
        QTest::newRow("the top edge's ends reach the top") << QPoint(40, 0) << true;
        QTest::newRow("the bottom edge is set in along its middle") << QPoint(240, 265) << false;
        QTest::newRow("the bottom edge's ends reach the bottom") << QPoint(440, 279) << true;
        QTest::newRow("the left edge is set in along its middle") << QPoint(10, 140) << false;
        QTest::newRow("the left edge's ends reach the left") << QPoint(0, 40) << true;
        QTest::newRow("the right edge is set in along its middle") << QPoint(470, 140) << false;
        QTest::newRow("the right edge's ends reach the last column") << QPoint(479, 240) << true;
        QTest::newRow("nothing beyond the right edge is inside") << QPoint(480, 240) << false;
        QTest::newRow("nothing below the bottom edge is inside") << QPoint(440, 280) << false;
    }
    void shapeRegionCoversExactlyThePolygon() {
        QFETCH(QPoint, pixel);
        QFETCH(bool, inside);
        HRGN h = nullptr;
        MakeWindowRegion(h, 1, 1, 0, 0);
        const QRegion r = winsys::regionOf(h);
        QCOMPARE(r.boundingRect(), QRect(0, 0, 480, 280));
        QCOMPARE(r.contains(pixel), inside);
        DeleteObject(h);
    }

    void theRegionIsFreedOnceByWhoeverOwnsIt() {
        const int before = winsys::liveRegionCount();

        // Accepted: the window owns the region; unload deletes nothing, the window's end frees it.
        form->shape.apply(form->hWnd());
        QVERIFY(form->shape.ownedByWindow());
        HRGN owned = form->shape.handle();
        QCOMPARE(form->mask(), winsys::regionOf(owned));
        QCOMPARE(winsys::liveRegionCount(), before + 1);
        QVERIFY2(!DeleteObject(owned), "a region the window took is no longer the program's to delete");
        QPointer<ShapedForm> gone = form;
        form->Unload();
        QVERIFY(winsys::isLiveRegion(owned));
        flushDeletes();
        QVERIFY(!gone);
        QCOMPARE(winsys::liveRegionCount(), before);

        // Refused: the window keeps its rectangle and unload deletes the region once.
        winsys::setRefuseRegionsForTesting(true);
        form = rt::Form::Load<ShapedForm>();
        form->shape.apply(form->hWnd());
        QVERIFY(!form->shape.ownedByWindow());
        QVERIFY(form->mask().isEmpty());
        QCOMPARE(winsys::liveRegionCount(), before + 1);
        form->Unload();
        QCOMPARE(winsys::liveRegionCount(), before);
        QCOMPARE(form->shape.handle(), HRGN(nullptr));
        flushDeletes();
        QCOMPARE(winsys::liveRegionCount(), before);

        // No region built: unload deletes nothing, not even a region the program still holds.
        winsys::setRefuseRegionsForTesting(false);
        HRGN other = CreateRectRgn(0, 0, 10, 10);
        form = rt::Form::Load<ShapedForm>();
        form->Unload();
        QVERIFY(winsys::isLiveRegion(other));
        QVERIFY(DeleteObject(other));
        QCOMPARE(winsys::liveRegionCount(), before);
    }

    void aRefusedRegionIsFreedWithItsHolderWhenNeverReleased() {
        const int before = winsys::liveRegionCount();
        winsys::setRefuseRegionsForTesting(true);
        {
            ShapeRegion held;
            held.apply(form->hWnd());
            QVERIFY(!held.ownedByWindow());
            QCOMPARE(winsys::liveRegionCount(), before + 1);
        }
        winsys::setRefuseRegionsForTesting(false);
        QCOMPARE(winsys::liveRegionCount(), before);
    }

    void aNewOutlineFreesTheOneItReplaces() {
        const int before = winsys::liveRegionCount();
        HRGN first = CreateRectRgn(0, 0, 100, 100);
        HRGN second = CreateRectRgn(10, 10, 50, 50);
        QVERIFY(SetWindowRgn(form->hWnd(), first, TRUE_));
        QVERIFY(SetWindowRgn(form->hWnd(), second, TRUE_));
        QVERIFY(!winsys::isLiveRegion(first));
        QCOMPARE(form->mask(), QRegion(10, 10, 40, 40));
        QVERIFY2(!SetWindowRgn(form->hWnd(), second, TRUE_), "a region already taken cannot be given again");
        QVERIFY(SetWindowRgn(form->hWnd(), nullptr, TRUE_));
        QVERIFY(form->mask().isEmpty());
        QCOMPARE(winsys::liveRegionCount(), before);
    }

    void combiningTwoRegionsGivesTheModesResultAndKind_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRegion>("expected");
        QTest::addColumn<int>("kind");
        // The sources: (0, 0)-(20, 10) and (10, 0)-(30, 10), overlapping in (10, 0)-(20, 10).
        QTest::newRow("RGN_OR unites") << RGN_OR << QRegion(0, 0, 30, 10) << SIMPLEREGION;
        QTest::newRow("RGN_AND intersects") << RGN_AND << QRegion(10, 0, 10, 10) << SIMPLEREGION;
        QTest::newRow("RGN_XOR leaves two pieces")
            << RGN_XOR << QRegion(0, 0, 10, 10).united(QRegion(20, 0, 10, 10)) << COMPLEXREGION;
        QTest::newRow("RGN_DIFF subtracts") << RGN_DIFF << QRegion(0, 0, 10, 10) << SIMPLEREGION;
        QTest::newRow("RGN_COPY copies the first source") << RGN_COPY << QRegion(0, 0, 20, 10) << SIMPLEREGION;
        QTest::newRow("an unknown mode is an error and changes nothing") << 9 << QRegion() << RGN_ERROR;
    }
    void combiningTwoRegionsGivesTheModesResultAndKind() {
        QFETCH(int, mode);
        QFETCH(QRegion, expected);
        QFETCH(int, kind);
        HRGN dest = CreateRectRgn(0, 0, 0, 0);
        HRGN a = CreateRectRgn(20, 10, 0, 0);  // corners in either order
        HRGN b = CreateRectRgn(10, 0, 30, 10);
        QCOMPARE(CombineRgn(dest, a, b, mode), kind);
        QCOMPARE(winsys::regionOf(dest), expected);
        for (HRGN h : {dest, a, b}) QVERIFY(DeleteObject(h));
        QVERIFY2(!DeleteObject(a), "a region is deleted only once");
        QCOMPARE(CombineRgn(dest, a, b, RGN_OR), RGN_ERROR);
    }

    void anUnknownWindowHandleTakesNoRegion() {
        HWND bogus = reinterpret_cast<HWND>(intptr_t(0x1234));
        HRGN r = CreateRectRgn(0, 0, 5, 5);
        QCOMPARE(SetWindowRgn(bogus, r, TRUE_), 0);
        QVERIFY(DeleteObject(r));
    }

    void dragMovesTheWindowUntilTheButtonIsReleased_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("the left button drags the window") << Qt::LeftButton;
        QTest::newRow("the right button drags the window") << Qt::RightButton;
        QTest::newRow("the middle button drags the window") << Qt::MiddleButton;
    }
    void dragMovesTheWindowUntilTheButtonIsReleased() {
        QFETCH(Qt::MouseButton, button);
        form->move(100, 100);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QWindow* window = form->windowHandle();
        const QPoint start = form->pos();
        const QPoint grip(240, 140);
        const QPoint pointer = form->mapToGlobal(grip);
        // The offscreen platform grabs nothing and says so, once for the grab and once for its end.
        for (int i = 0; i < 2; ++i)
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the mouse");

        QCursor::setPos(pointer);
        QTest::mousePress(window, button, {}, grip);
        QCOMPARE(QWidget::mouseGrabber(), form);
        for (QPoint step : {QPoint(10, 5), QPoint(35, 20), QPoint(50, 30)}) {
            QCursor::setPos(pointer + step);
            QTest::mouseMove(window, grip);
        }
        QCOMPARE(form->pos(), start + QPoint(50, 30));

        QTest::mouseRelease(window, button, {}, grip);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCursor::setPos(pointer + QPoint(200, 200));
        QTest::mouseMove(window, grip);
        QCOMPARE(form->pos(), start + QPoint(50, 30));
    }
};

QTEST_MAIN(ShapeTest)
#include "tst_shape.moc"
