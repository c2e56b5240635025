// The player's language: which of the tool's languages the system's language list picks, and the
// translations compiled into the program installed for it, Qt's own beside them.
#include "platform/system/translations.h"

#include <QCoreApplication>
#include <QtTest>

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void chooseLanguage_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("chosen");
        const QStringList none;
        QTest::newRow("German of Germany is German") << QStringList{"de-DE", "de"} << "de";
        QTest::newRow("German of Austria is German too") << QStringList{"de-AT"} << "de";
        QTest::newRow("Brazilian Portuguese by its territory") << QStringList{"pt-BR", "pt"} << "pt_BR";
        QTest::newRow("Portuguese of Portugal reads the Brazilian") << QStringList{"pt-PT"} << "pt_BR";
        QTest::newRow("simplified Chinese by its script") << QStringList{"zh-Hans-CN", "zh-CN", "zh"} << "zh_CN";
        QTest::newRow("Chinese of Taiwan is not the simplified") << QStringList{"zh-Hant-TW", "zh-TW"} << QString();
        QTest::newRow("Chinese of Hong Kong is not either") << QStringList{"zh-HK"} << QString();
        QTest::newRow("underscores as LANGUAGE writes them") << QStringList{"uk_UA"} << "uk";
        QTest::newRow("a language the tool lacks gives way to the next") << QStringList{"ko-KR", "ja-JP"} << "ja";
        QTest::newRow("English first stays English") << QStringList{"en-GB", "de-DE"} << QString();
        QTest::newRow("the C locale is no language") << QStringList{"C", "ru"} << "ru";
        QTest::newRow("nothing the tool speaks is English") << QStringList{"ko-KR", "nl-NL"} << QString();
        QTest::newRow("no languages at all is English") << none << QString();
    }
    void chooseLanguage() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, chosen);
        const QStringList spoken{"de", "es", "fr", "it", "ja", "pl", "pt_BR", "ru", "uk", "zh_CN"};
        QCOMPARE(rt::chooseLanguage(uiLanguages, spoken), chosen);
    }

    // The program's translations are compiled in for every language of the catalog; one installed makes
    // the run time's texts the player's, and Qt's own buttons with them.
    void installedFromTheSystemsLanguage() {
        QCOMPARE(rt::spokenLanguages(),
                 QStringList({"de", "es", "fr", "it", "ja", "pl", "pt_BR", "ru", "uk", "zh_CN"}));
        qputenv("LANGUAGE", "de:en");
        qputenv("LANG", "de_DE.UTF-8");
        QCOMPARE(rt::installTranslations(true), QStringLiteral("de"));
        QCOMPARE(QCoreApplication::translate("rt", "File not found"), QStringLiteral("Datei nicht gefunden"));
        QVERIFY2(QCoreApplication::translate("QPlatformTheme", "Cancel") == QStringLiteral("Abbrechen"),
                 "Qt's own translation is installed too (qt6-translations-l10n)");
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
