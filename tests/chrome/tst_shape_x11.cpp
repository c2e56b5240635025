// The window chrome as a user meets it: a shaped, translucent, topmost window under a real X server
// and window manager, looked at with xprop, xwininfo and screenshots, and dragged with xdotool.
#include "chrome/flash.h"
#include "chrome/shape.h"
#include "chrome/stayontop.h"
#include "fixtures/shapedform.h"
#include "fixtures/xharness.h"

#include <QApplication>
#include <QtTest>

namespace {

const QString kTitle = QStringLiteral("svrail chrome under X");
const QColor kRoot(0, 255, 0);
const QColor kSurface(200, 30, 40);

// A shaped window that takes its chrome as the main and guide windows do in their load steps.
class ChromedForm : public ShapedForm {
public:
    ChromedForm() { setWindowTitle(kTitle); }

protected:
    void Form_Load() override {
        Flash::SetTranslucency(hWnd(), 240);
        StayOnTop::SetTopmost(hWnd(), 1);
        QPixmap picture(480, 280);
        picture.fill(kSurface);
        setPicture(picture);
        shape.apply(hWnd());
    }
};

}  // namespace

class ShapeX11Test : public QObject {
    Q_OBJECT
public:
    explicit ShapeX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;

private slots:
    void aShapedWindowUnderARealWindowManager() {
        QVERIFY(x->setRootColour(kRoot.name()));
        ChromedForm* form = rt::Form::Load<ChromedForm>();
        QVERIFY(form);
        form->move(200, 150);
        form->Show();

        const QString id = x->findWindow("^" + kTitle + "$");
        QVERIFY2(!id.isEmpty(), "the window never showed");
        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), xtest::kOpacity240, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);
        QRect g;
        QTRY_VERIFY_WITH_TIMEOUT((g = x->geometry(id)).size() == QSize(480, 280), 5000);

        // The cut-away parts show the root through them; the surface shows inside the outline.
        QTRY_COMPARE_WITH_TIMEOUT(x->pixelAt(g, QPoint(240, 140)), kSurface, 5000);
        const QString failed = xtest::failedProbes(x->screenshot(), g,
                                                   {
                                                       {{4, 4}, kRoot, "the top-left corner is cut"},
                                                       {{475, 275}, kRoot, "the bottom-right corner is cut"},
                                                       {{240, 8}, kRoot, "the top edge is set in"},
                                                       {{8, 140}, kRoot, "the left edge is set in"},
                                                       {{15, 15}, kSurface, "inside the top-left cut"},
                                                       {{40, 2}, kSurface, "the top edge's end"},
                                                   });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        // A right-button press on the surface moves the window with the pointer until it is released.
        const QPoint grip = g.topLeft() + QPoint(240, 140);
        QVERIFY(x->mouseMove(grip.x(), grip.y()));
        QVERIFY(x->mouseDown(3));
        QTRY_COMPARE_WITH_TIMEOUT(QWidget::mouseGrabber(), form, 5000);
        QVERIFY(x->mouseMove(grip.x() + 30, grip.y() + 20));
        QVERIFY(x->mouseMove(grip.x() + 60, grip.y() + 40));
        QTRY_COMPARE_WITH_TIMEOUT(x->geometry(id).topLeft(), g.topLeft() + QPoint(60, 40), 5000);
        QVERIFY(x->mouseUp(3));
        QTRY_COMPARE_WITH_TIMEOUT(QWidget::mouseGrabber(), nullptr, 5000);

        // Once released, the pointer leaves the window behind.
        QVERIFY(x->mouseMove(grip.x() + 60, grip.y() + 400));
        QTRY_VERIFY_WITH_TIMEOUT(!form->underMouse(), 5000);
        QCOMPARE(x->geometry(id).topLeft(), g.topLeft() + QPoint(60, 40));
        QCOMPARE(form->pos(), g.topLeft() + QPoint(60, 40));

        form->Unload();
    }
};

XTEST_WIDGETS_MAIN(ShapeX11Test)

#include "tst_shape_x11.moc"
