// The program folder's fonts: on a system with no Liberation Sans, the fonts in the folder's fonts/
// are added before Qt reads its list, and the layout's labels get them; once the family is known,
// nothing more is added. The system here is a font configuration of the test's own, with no fonts.
#include "platform/runtime/controls.h"
#include "platform/runtime/programfonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFonts : public QObject {
    Q_OBJECT
public:
    // Before the application object, as the program does it; the configuration is set up first.
    static QTemporaryDir& folder() {
        static QTemporaryDir dir;
        return dir;
    }
    static bool configure() {
        const QString root = folder().path();
        if (!QDir(root).mkpath("nofonts") || !QDir(root).mkpath("cache") || !QDir(root).mkpath("program/fonts") ||
            !QDir(root).mkpath("bare"))
            return false;
        QFile conf(root + "/fonts.conf");
        if (!conf.open(QIODevice::WriteOnly)) return false;
        conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                  "<fontconfig><dir>%1/nofonts</dir><cachedir>%1/cache</cachedir></fontconfig>\n")
                       .arg(root)
                       .toUtf8());
        conf.close();
        qputenv("FONTCONFIG_FILE", QFile::encodeName(root + "/fonts.conf"));
        for (const char* name : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
            if (!QFile::copy(QStringLiteral("/usr/share/fonts/truetype/liberation/") + QLatin1String(name),
                             root + "/program/fonts/" + QLatin1String(name)))
                return false;
        return true;
    }

    // What the three calls before the application answered: a folder with no fonts/, the program
    // folder, the program folder again.
    static inline bool s_bare = true, s_first = false, s_again = true;

private slots:
    void theFolderFontsAreAddedOnlyWhenTheSystemLacksTheFamily() {
        QVERIFY2(!s_bare, "a folder with no fonts/ adds nothing");
        QVERIFY2(s_first, "the system lacks the family: the folder's fonts are added");
        QVERIFY2(!s_again, "once the family is known, nothing more is added");
    }
    void theLayoutsLabelsGetTheFolderFont() {
        QVERIFY(QFontDatabase::families().contains("Liberation Sans"));
        for (bool bold : {false, true}) {
            const QFontInfo info(rt::layoutFont(8.25, bold));
            QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
            QCOMPARE(info.bold(), bold);
        }
    }
};

int main(int argc, char** argv) {
    if (!TestProgramFonts::configure()) {
        qCritical("could not set up the font configuration (are the Liberation fonts installed?)");
        return 1;
    }
    // Before the application object, as the start-up does it.
    const QString root = TestProgramFonts::folder().path();
    TestProgramFonts::s_bare = rt::addProgramFontsIfMissing(root + "/bare");
    TestProgramFonts::s_first = rt::addProgramFontsIfMissing(root + "/program");
    TestProgramFonts::s_again = rt::addProgramFontsIfMissing(root + "/program");
    QApplication app(argc, argv);
    TestProgramFonts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_programfonts.moc"
