// The form lifecycle: load, show, unload, the program that ends with its last form; position, size,
// background picture and presses in twips.
#include "platform/runtime/form.h"
#include "platform/runtime/runtime.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
QStringList events;  // what the forms' steps did, in order
}

class FormA : public rt::Form {
    Q_OBJECT
public:
    static inline std::function<void(FormA*)> onLoad;
    static inline int loads = 0;
    QList<QList<float>> presses;

protected:
    void Form_Load() override {
        ++loads;
        events << "A load";
        if (onLoad) onLoad(this);
    }
    void Form_Unload() override { events << "A unload"; }
    void Form_MouseDown(int button, int shift, float x, float y) override {
        presses << QList<float>{float(button), float(shift), x, y};
    }
};

class FormB : public rt::Form {
    Q_OBJECT
protected:
    void Form_Load() override { events << "B load"; }
    void Form_Unload() override { events << "B unload"; }
};

class FormsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        events.clear();
        FormA::onLoad = nullptr;
        FormA::loads = 0;
        rt::setTwipsPerPixelForTesting(15, 15);
    }
    void cleanup() {
        for (rt::Form* f : rt::Form::loadedForms()) f->Unload();
        rt::Form::exec();
        rt::setTwipsPerPixelForTesting(0, 0);
    }

    void theProgramEndsWhenTheLastFormUnloads() {
        QPointer<FormA> a = rt::Form::Load<FormA>();
        QPointer<FormB> b = rt::Form::Load<FormB>();
        QVERIFY(a && b);
        QCOMPARE(rt::Form::loadedForms(), (QList<rt::Form*>{b, a}));
        a->Show();
        bool stillRunningWithB = false;
        QTimer::singleShot(0, [&] { a->Unload(); });
        QTimer::singleShot(20, [&] {
            stillRunningWithB = b && b->isLoaded() && !a;  // a is gone, the loop went on for b
            b->Unload();
        });
        QCOMPARE(rt::Form::exec(), 0);
        QVERIFY(stillRunningWithB);
        QCOMPARE(rt::Form::loadedCount(), 0);
        QVERIFY(!a);
        QVERIFY(!b);  // destroyed before exec returned
        QCOMPARE(events, QStringList({"A load", "B load", "A unload", "B unload"}));
    }

    void execReturnsAtOnceWhenTheLoadStepUnloadedTheOnlyForm() {
        QPointer<FormA> self;
        FormA::onLoad = [&self](FormA* f) {
            self = f;
            f->Unload();
        };
        QCOMPARE(rt::Form::Load<FormA>(), nullptr);
        QVERIFY(self);
        QCOMPARE(rt::Form::loadedCount(), 0);
        // Had exec run the event loop, this timer would have fired (and nothing would have ended it).
        bool loopRan = false;
        QObject timerScope;  // ends the timer with the test
        QTimer::singleShot(0, &timerScope, [&loopRan] { loopRan = true; });
        QCOMPARE(rt::Form::exec(), 0);
        QVERIFY(!loopRan);
        QVERIFY(!self);
        QCOMPARE(events, QStringList({"A load", "A unload"}));
    }

    void theLoadStepCanHandOverToAnotherForm() {
        // The start-up order: load the next form, unload itself, show the next one.
        FormA::onLoad = [](FormA* f) {
            FormB* next = rt::Form::Load<FormB>();
            f->Unload();
            next->Show();
        };
        QCOMPARE(rt::Form::Load<FormA>(), nullptr);
        FormB* b = rt::Form::Find<FormB>();
        QVERIFY(b);
        QVERIFY(b->isVisible());
        QCOMPARE(rt::Form::Find<FormA>(), nullptr);
        QTimer::singleShot(0, [b] { b->Unload(); });
        QCOMPARE(rt::Form::exec(), 0);
        QCOMPARE(events, QStringList({"A load", "B load", "A unload", "B unload"}));
    }

    void aFormLoadedAgainIsANewObject() {
        QPointer<FormA> first = rt::Form::Load<FormA>();
        first->setLeft(1500);
        first->Unload();
        QVERIFY(!first->isLoaded());
        first->Unload();  // a second unload does nothing
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QPointer<FormA> second = rt::Form::Load<FormA>();
        QVERIFY(second);
        QCOMPARE(FormA::loads, 2);
        QCOMPARE(second->Left(), 0);
        QCOMPARE(events, QStringList({"A load", "A unload", "A load"}));
    }

    void aFailingLoadStepLeavesNoFormBehind() {
        FormA::onLoad = [](FormA*) { rt::raise(53); };
        QVERIFY_THROWS_EXCEPTION(rt::Error, rt::Form::Load<FormA>());
        QCOMPARE(rt::Form::loadedCount(), 0);
    }

    void aHandleNamesOnlyALoadedForm() {
        FormA* a = rt::Form::Load<FormA>();
        const HWND handle = a->hWnd();
        QCOMPARE(rt::Form::fromHwnd(handle), a);
        QCOMPARE(rt::Form::fromHwnd(reinterpret_cast<HWND>(intptr_t(0x1234))), nullptr);
        QCOMPARE(rt::Form::fromHwnd(nullptr), nullptr);
        a->Unload();
        QCOMPARE(rt::Form::fromHwnd(handle), nullptr);
    }

    void aWindowManagersCloseUnloadsTheForm() {
        QPointer<FormA> a = rt::Form::Load<FormA>();
        a->Show();
        QTimer::singleShot(0, [a] { a->close(); });
        QCOMPARE(rt::Form::exec(), 0);
        QVERIFY(!a);
        QCOMPARE(events, QStringList({"A load", "A unload"}));
    }

    void closingAMessageBoxDoesNotEndTheProgram() {
        // The only loaded form is hidden; the box is the last visible window when it closes.
        QPointer<FormA> a = rt::Form::Load<FormA>();
        bool loadedAfterBox = false;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
            });
            rt::MsgBox("There are some files missing, please reinstall SV Rail Vevevoz", rt::vbInformation);
            QTimer::singleShot(20, [&] {
                loadedAfterBox = a && a->isLoaded();
                if (a) a->Unload();
            });
        });
        QCOMPARE(rt::Form::exec(), 0);
        QVERIFY(loadedAfterBox);
    }

    void positionAndSizeAreInTwips() {
        FormA* a = rt::Form::Load<FormA>();
        a->setClientSize(3090, 1185);
        QCOMPARE(a->size(), QSize(206, 79));
        a->setLeft(1500);
        a->setTop(3000);
        QCOMPARE(a->pos(), QPoint(100, 200));
        QCOMPARE(a->Left(), 1500);
        QCOMPARE(a->Top(), 3000);
    }

    void theBackgroundPictureIsSharedAndDrawnUnscaledAtTheCorner() {
        FormA* a = rt::Form::Load<FormA>();
        a->setFixedSize(100, 80);
        QPixmap picture(40, 30);
        picture.fill(Qt::red);
        a->setPicture(picture);
        QCOMPARE(a->Picture().cacheKey(), picture.cacheKey());
        const QImage shot = a->grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(39, 29), QColor(Qt::red));
        QVERIFY(shot.pixelColor(40, 10) != QColor(Qt::red));
        QVERIFY(shot.pixelColor(10, 30) != QColor(Qt::red));
    }

    void pressesOnTheBareSurfaceReachTheFormInTwips_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QList<float>>("expected");
        QTest::newRow("a left press gives button 1 and the position in twips")
            << int(Qt::LeftButton) << int(Qt::NoModifier) << QPoint(10, 20) << QList<float>{1, 0, 150, 300};
        QTest::newRow("a right press with shift gives button 2, shift 1")
            << int(Qt::RightButton) << int(Qt::ShiftModifier) << QPoint(1, 2) << QList<float>{2, 1, 15, 30};
        QTest::newRow("a middle press with ctrl and alt gives button 4, shift 6")
            << int(Qt::MiddleButton) << int(Qt::ControlModifier | Qt::AltModifier) << QPoint(3, 4)
            << QList<float>{4, 6, 45, 60};
    }
    void pressesOnTheBareSurfaceReachTheFormInTwips() {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(QPoint, at);
        QFETCH(QList<float>, expected);
        FormA* a = rt::Form::Load<FormA>();
        a->setFixedSize(100, 100);
        a->Show();
        QTest::mousePress(a, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), at);
        QCOMPARE(a->presses, QList<QList<float>>{expected});
    }
};

QTEST_MAIN(FormsTest)
#include "tst_form.moc"
