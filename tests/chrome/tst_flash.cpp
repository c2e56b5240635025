// The module Flash on Qt's offscreen platform: a window's translucency through its layered style,
// and what happens when the window system has no layering or the window is unknown.
#include "chrome/flash.h"
#include "fixtures/shapedform.h"
#include "platform/runtime/form.h"
#include "platform/runtime/windowsys.h"

#include <QtTest>

class FlashTest : public QObject {
    Q_OBJECT

private:
    ShapedForm* form = nullptr;

private slots:
    void init() {
        winsys::setLayeringMissingForTesting(false);
        form = rt::Form::Load<ShapedForm>();
        QVERIFY(form);
    }
    void cleanup() {
        if (form && form->isLoaded()) form->Unload();
        form = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        winsys::setLayeringMissingForTesting(false);
    }

    void setTranslucencyLayersTheWindowWithAnAlphaFromZeroTo255_data() {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("layered");
        QTest::addColumn<double>("opacity");
        QTest::newRow("-1 is out of range and changes nothing") << -1 << 1 << false << 1.0;
        QTest::newRow("0 makes the window layered and fully transparent") << 0 << 0 << true << 0.0;
        QTest::newRow("240 makes the window layered and slightly translucent") << 240 << 0 << true << 240 / 255.0;
        QTest::newRow("255 makes the window layered and opaque") << 255 << 0 << true << 1.0;
        QTest::newRow("256 is out of range and changes nothing") << 256 << 1 << false << 1.0;
    }
    void setTranslucencyLayersTheWindowWithAnAlphaFromZeroTo255() {
        QFETCH(int, alpha);
        QFETCH(int, result);
        QFETCH(bool, layered);
        QFETCH(double, opacity);
        const LONG otherBits = 0x100;  // any style the window had keeps its bits
        SetWindowLongA(form->hWnd(), GWL_EXSTYLE, otherBits);
        QCOMPARE(Flash::SetTranslucency(form->hWnd(), int16_t(alpha)), result);
        QCOMPARE(GetWindowLongA(form->hWnd(), GWL_EXSTYLE), layered ? otherBits | WS_EX_LAYERED : otherBits);
        QCOMPARE(Flash::IsTranslucent(form->hWnd()), layered);
        QCOMPARE(form->windowOpacity(), opacity);
    }

    void clearTranslucencyMakesTheWindowOpaque() {
        QCOMPARE(Flash::SetTranslucency(form->hWnd(), 240), 0);
        QVERIFY(Flash::IsTranslucent(form->hWnd()));
        QCOMPARE(Flash::ClearTranslucency(form->hWnd()), 0);
        QVERIFY(!Flash::IsTranslucent(form->hWnd()));
        QCOMPARE(GetWindowLongA(form->hWnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
        QCOMPARE(form->windowOpacity(), 1.0);
        QVERIFY2(!SetLayeredWindowAttributes(form->hWnd(), 0, 100, LWA_ALPHA),
                 "a window that is not layered takes no opacity");
        QCOMPARE(form->windowOpacity(), 1.0);
    }

    void withoutLayeringTheRoutineReportsTwoAndStillRunsItsSteps() {
        winsys::setLayeringMissingForTesting(true);
        QCOMPARE(Flash::SetTranslucency(form->hWnd(), 240), 2);
        QVERIFY(Flash::IsTranslucent(form->hWnd()));
        QCOMPARE(Flash::ClearTranslucency(form->hWnd()), 0);
        QVERIFY(!Flash::IsTranslucent(form->hWnd()));
    }

    void anUnknownWindowHandleFailsAsOnWindows() {
        HWND bogus = reinterpret_cast<HWND>(intptr_t(0x1234));
        QCOMPARE(GetWindowLongA(bogus, GWL_EXSTYLE), 0);
        QCOMPARE(Flash::SetTranslucency(bogus, 240), 0);
        QVERIFY(!Flash::IsTranslucent(bogus));
    }
};

QTEST_MAIN(FlashTest)
#include "tst_flash.moc"
