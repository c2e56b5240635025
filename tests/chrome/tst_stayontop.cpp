// The module StayOnTop on Qt's offscreen platform: a window in and out of the topmost band, shown or
// not yet shown, and an unknown window.
#include "chrome/stayontop.h"
#include "fixtures/shapedform.h"
#include "platform/runtime/form.h"
#include "platform/runtime/windowsys.h"

#include <QWindow>
#include <QtTest>

class StayOnTopTest : public QObject {
    Q_OBJECT

private:
    ShapedForm* form = nullptr;

private slots:
    void init() {
        form = rt::Form::Load<ShapedForm>();
        QVERIFY(form);
    }
    void cleanup() {
        if (form && form->isLoaded()) form->Unload();
        form = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setTopmostChangesOnlyTheZOrder() {
        form->move(120, 90);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QRect geometry = form->geometry();
        const QWindow* native = form->windowHandle();

        QVERIFY(StayOnTop::SetTopmost(form->hWnd(), 2) != 0);  // any non-zero counts as True
        QVERIFY(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(GetWindowLongA(form->hWnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowHandle(), native);
        QCOMPARE(form->geometry(), geometry);

        QVERIFY(StayOnTop::SetTopmost(form->hWnd(), 0) != 0);
        QVERIFY(!form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!(GetWindowLongA(form->hWnd(), GWL_EXSTYLE) & WS_EX_TOPMOST));
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowHandle(), native);
        QCOMPARE(form->geometry(), geometry);
    }

    void aWindowPlacedOnTopBeforeItIsShownStaysOnTop() {
        QVERIFY(StayOnTop::SetTopmost(form->hWnd(), 1) != 0);
        QVERIFY(!form->isVisible());
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void anUnknownWindowHandleFailsAsOnWindows() {
        HWND bogus = reinterpret_cast<HWND>(intptr_t(0x1234));
        QCOMPARE(SetWindowPos(bogus, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE), FALSE_);
        QCOMPARE(StayOnTop::SetTopmost(bogus, 1), 0);
    }
};

QTEST_MAIN(StayOnTopTest)
#include "tst_stayontop.moc"
