// Every language through the real program in a real X server under openbox, at scales 1, 1.5 and 2:
// started with the language set as a player's system sets it, it shows the main window, a message
// box and the guide in that language, and in each of them every text lies inside its control, as its
// font's metrics lay it out at the scale, and no text is drawn over another or over a button, a
// picture or the list (the program reports where it draws each text: platform/runtime/textreport.h).
// Screenshots of the three windows at scales 1 and 2, the guide also scrolled to its end, are left in
// the test folder (languages/<lang>-<scale>-<window>.png) for a reader of the language to look at.
#include "fixtures/xharness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <signal.h>

#include <map>

namespace {

namespace mainWindow = xtest::mainWindow;
namespace guideWindow = xtest::guideWindow;

const QColor kRoot(0x20, 0x40, 0x60);

// The languages the tool speaks, with a locale of each as LANG names it; English, the source, first.
struct Language {
    const char* code;
    const char* locale;
};
const Language kLanguages[] = {{"en", "en_US.UTF-8"},    {"ru", "ru_RU.UTF-8"},    {"fr", "fr_FR.UTF-8"},
                               {"pt_BR", "pt_BR.UTF-8"}, {"es", "es_ES.UTF-8"},    {"it", "it_IT.UTF-8"},
                               {"de", "de_DE.UTF-8"},    {"zh_CN", "zh_CN.UTF-8"}, {"uk", "uk_UA.UTF-8"},
                               {"ja", "ja_JP.UTF-8"},    {"pl", "pl_PL.UTF-8"}};

QRect rectOf(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// A control of a window as the program reported it.
struct Control {
    int parent = -1;
    QString name, className, text, font;
    QRect rect, textRect;  // in the window; textRect null for a control that draws no text
};

// The faults of one window of the report: a text outside its control, and a text over another text or
// over a control that draws something (a button, a picture, the list), each counted where both can be
// seen (the part of each that its containers leave visible, below the containers they share). The
// list's entries other than its first are skins' file names, the player's own: not judged.
QStringList faultsOf(const QJsonObject& window) {
    std::map<int, Control> controls;
    for (const QJsonValue& v : window.value("controls").toArray()) {
        const QJsonObject o = v.toObject();
        Control c;
        c.parent = o.value("parent").toInt(-1);
        c.name = o.value("name").toString();
        c.className = o.value("class").toString();
        c.text = o.value("text").toString();
        c.font = o.value("font").toString();
        c.rect = rectOf(o.value("rect"));
        c.textRect = rectOf(o.value("textRect"));
        controls[o.value("id").toInt()] = c;
    }
    auto ancestors = [&](int id) {
        QList<int> chain;
        for (int p = controls[id].parent; p >= 0; p = controls[p].parent) chain << p;
        return chain;
    };
    // What of `area` (of control `id`) shows through its containers below the one it shares with `other`.
    auto visible = [&](int id, int other, QRect area) {
        const QList<int> mine = ancestors(id);
        const QList<int> theirs = ancestors(other);
        for (int p : mine) {
            if (p == other || theirs.contains(p)) break;
            area &= controls[p].rect;
        }
        return area;
    };
    auto judged = [&](const Control& c) {
        return !c.textRect.isNull() && !(c.className == "entry" && !c.name.endsWith("[0]"));
    };
    auto obstacle = [&](const Control& c) {
        static const QStringList kinds{"rt::CommandButton", "rt::Image", "rt::FileListBox", "QPushButton"};
        return kinds.contains(c.className);
    };
    QStringList faults;
    const QString title = window.value("title").toString();
    for (const auto& [id, c] : controls) {
        if (!judged(c)) continue;
        const QString what = QStringLiteral("%1: %2 (%3) \"%4\"").arg(title, c.name, c.className, c.text.left(60));
        if (!c.rect.contains(c.textRect))
            faults << QStringLiteral("%1 is drawn at %2,%3 %4x%5, outside its control at %6,%7 %8x%9 (%10)")
                          .arg(what)
                          .arg(c.textRect.x())
                          .arg(c.textRect.y())
                          .arg(c.textRect.width())
                          .arg(c.textRect.height())
                          .arg(c.rect.x())
                          .arg(c.rect.y())
                          .arg(c.rect.width())
                          .arg(c.rect.height())
                          .arg(c.font);
        for (const auto& [otherId, o] : controls) {
            if (otherId == id || ancestors(id).contains(otherId) || ancestors(otherId).contains(id)) continue;
            QRect theirs;
            if (judged(o) && otherId > id)
                theirs = o.textRect;
            else if (obstacle(o) && o.textRect.isNull())
                theirs = o.rect;
            else
                continue;
            const QRect overlap = visible(id, otherId, c.textRect) & visible(otherId, id, theirs);
            if (!overlap.isEmpty())
                faults << QStringLiteral("%1 is drawn over %2 (%3) \"%4\" at %5,%6 %7x%8")
                              .arg(what, o.name, o.className, o.text.left(40))
                              .arg(overlap.x())
                              .arg(overlap.y())
                              .arg(overlap.width())
                              .arg(overlap.height());
        }
    }
    return faults;
}

}  // namespace

class LanguagesX11Test : public QObject {
    Q_OBJECT
public:
    explicit LanguagesX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;
    QString m_report;
    QJsonObject m_lastReport;

    // The program's report of the windows on the screen now.
    QJsonObject report() {
        QFile::remove(m_report);
        if (::kill(pid_t(m_folder->process().processId()), SIGUSR1) != 0) return {};
        QJsonObject got;
        xtest::waitUntil([&] {
            QFile file(m_report);
            if (!file.open(QIODevice::ReadOnly)) return false;
            got = QJsonDocument::fromJson(file.readAll()).object();
            return !got.isEmpty();
        });
        return got;
    }

    // The faults of the report's window titled `title`, each line naming the language and the scale.
    QStringList faultsIn(const QString& title, const QString& where) {
        QStringList faults;
        bool found = false;
        m_lastReport = report();
        for (const QJsonValue& v : m_lastReport.value("windows").toArray()) {
            if (v.toObject().value("title").toString() != title) continue;
            found = true;
            for (const QString& fault : faultsOf(v.toObject())) faults << where + QStringLiteral(": ") + fault;
        }
        if (!found) faults << where + QStringLiteral(": the program reported no window titled ") + title;
        // Told, not failed: a label that draws its text narrower to keep it inside (the translation
        // might be shortened instead).
        for (const QJsonValue& v : m_lastReport.value("windows").toArray())
            if (v.toObject().value("title").toString() == title)
                for (const QJsonValue& c : v.toObject().value("controls").toArray())
                    if (c.toObject().contains("narrowed"))
                        qInfo("%s: %s \"%s\" drawn in %s, narrower than %s", qPrintable(where),
                              qPrintable(c.toObject().value("name").toString()),
                              qPrintable(c.toObject().value("text").toString()),
                              qPrintable(c.toObject().value("font").toString()),
                              qPrintable(c.toObject().value("narrowed").toString()));
        return faults;
    }

    void shoot(const QRect& window, const QString& name) {
        QDir().mkpath(QStringLiteral(SVRAIL_TEST_BIN_DIR "/languages"));
        x->read(window).save(QStringLiteral(SVRAIL_TEST_BIN_DIR "/languages/%1.png").arg(name));
    }

    // Waits for a window named `name` of about `size` (the layout's size at the scale); its place.
    QRect waitForWindow(const QString& name, QSize size) {
        const QString id = x->findWindow(name, 10000);
        if (id.isEmpty()) return QRect();
        QRect at;
        xtest::waitUntil([&] {
            at = x->geometry(id);
            return qAbs(at.width() - size.width()) <= 2 && qAbs(at.height() - size.height()) <= 2;
        });
        x->waitUntilSteady(at, QRect(QPoint(0, 0), at.size()));
        return at;
    }

private slots:
    void initTestCase() {
        QVERIFY(x);
        QVERIFY(x->setRootColour(kRoot.name()));
    }
    void cleanup() { m_folder.reset(); }

    void textsFit_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        for (const Language& l : kLanguages) QTest::newRow(l.code) << QString::fromLatin1(l.code) << l.locale;
    }

    // One start of the program at each scale: the main window, the box of the apply button pressed with
    // no skin chosen, and the guide, each judged from the program's report; screenshots at 1 and 2.
    void textsFit() {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QStringList faults;
        for (const double scale : {1.0, 1.5, 2.0}) {
            const QString where = QStringLiteral("%1 at scale %2").arg(language).arg(scale);
            const bool shots = scale != 1.5;
            const QString shot = QStringLiteral("%1-%2-").arg(language).arg(scale);
            auto at = [scale](QPoint p) { return (QPointF(p) * scale).toPoint(); };
            m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::StandIns);
            QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
            QVERIFY(m_folder->addSkin(QStringLiteral("Blue_Lightning.jpg"), QColor(40, 90, 200)));
            QVERIFY(m_folder->addSkin(QStringLiteral("Ember.jpg"), QColor(200, 90, 40)));
            m_report = m_folder->workDir() + QStringLiteral("/texts.json");
            // As a desktop of that language sets it; LANGUAGE first, which Qt reads before LANG.
            QVERIFY(m_folder->start(*x, {"LANGUAGE=" + language, "LANG=" + locale,
                                         "LC_ALL=", "LC_MESSAGES=", QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale),
                                         "SVRAIL_TEXT_REPORT=" + m_report}));

            const QRect main = waitForWindow(mainWindow::kName, (QSizeF(mainWindow::kSize) * scale).toSize());
            QVERIFY2(!main.isNull(), qPrintable(where + ": the main window never showed"));
            faults << faultsIn(QStringLiteral("SV Vevevoz BETA"), where);
            if (shots) shoot(main, shot + "main");

            // A box: the apply button with no skin chosen.
            QVERIFY(x->clickAt(main, at(mainWindow::kCmdApply)));
            const QString box = x->waitForBox(xtest::kApplicationBox);
            QVERIFY2(!box.isEmpty(), qPrintable(where + ": no box after the apply button"));
            const QRect boxAt = x->geometry(box);
            x->waitUntilSteady(boxAt, QRect(QPoint(0, 0), boxAt.size()));
            faults << faultsIn(QStringLiteral("SV Rail Vevevoz"), where);
            if (shots) shoot(boxAt, shot + "box");
            QVERIFY(x->answerBox());

            // The guide, at its beginning and scrolled to its end.
            QVERIFY(xtest::waitUntil([&] { return x->findWindow(xtest::kApplicationBox, 100).isEmpty(); }));
            QVERIFY(x->clickAt(main, at(mainWindow::kCmdHelp)));
            const QRect guide = waitForWindow(guideWindow::kName, (QSizeF(guideWindow::kSize) * scale).toSize());
            QVERIFY2(!guide.isNull(), qPrintable(where + ": the guide never showed"));
            faults << faultsIn(QStringLiteral("Form2"), where);
            if (shots) {
                shoot(guide, shot + "guide");
                QVERIFY(x->holdAt(guide, at(guideWindow::kLowerArrow), 1, 800));
                x->waitUntilSteady(guide, QRect(QPoint(0, 0), guide.size()));
                shoot(guide, shot + "guide-end");
            }
            QVERIFY(x->clickAt(guide, at(guideWindow::kCmdClose)));
            const QRect back = waitForWindow(mainWindow::kName, (QSizeF(mainWindow::kSize) * scale).toSize());
            QVERIFY2(!back.isNull(), qPrintable(where + ": the main window did not come back"));
            QCOMPARE(m_folder->closeWithTheButton(*x, back, scale), 0);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

XTEST_MAIN(LanguagesX11Test)
#include "tst_languages_x11.moc"
