// The 8-bit code page, UTF-8: characters of every script both ways, and bytes that are not UTF-8
// kept as themselves, so a host name of any bytes names itself and no other file.
#include "platform/system/codepage.h"

#include <QtTest>

#include <initializer_list>

// A text of UTF-16 units, lone surrogates included (which no string literal may hold).
QString units(std::initializer_list<char16_t> list) {
    QString out;
    for (char16_t u : list) out += QChar(u);
    return out;
}

class CodePageTest : public QObject {
    Q_OBJECT

private slots:
    void textsOfEveryScriptCrossAsUtf8_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cyrillic") << QByteArray("/home/\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9")
                                  << QStringLiteral("/home/\u0414\u043c\u0438\u0442\u0440\u0438\u0439");
        QTest::newRow("Greek") << QByteArray("\xce\x95\xce\xbb\xce\xad\xce\xbd\xce\xb7")
                               << QStringLiteral("\u0395\u03bb\u03ad\u03bd\u03b7");
        QTest::newRow("CJK") << QByteArray("\xe5\xb1\xb1\xe7\x94\xb0") << QStringLiteral("\u5c71\u7530");
        QTest::newRow("accents and the euro sign")
            << QByteArray("Jos\xc3\xa9 \xe2\x82\xac") << QStringLiteral("Jos\u00e9 \u20ac");
        QTest::newRow("a character outside the BMP is its surrogate pair")
            << QByteArray("\xf0\x9f\x98\x80") << QStringLiteral("\U0001F600");
    }
    void textsOfEveryScriptCrossAsUtf8() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(rt::fromUtf8(bytes), text);
        QCOMPARE(rt::toUtf8(text), bytes);
        QVERIFY(rt::isValidUtf8(bytes));
    }

    void bytesThatAreNotUtf8AreKeptAsThemselves_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("a Windows-1252 name's byte") << QByteArray("caf\xe9") << units({u'c', u'a', u'f', 0xDCE9});
        QTest::newRow("a stray continuation byte") << QByteArray("a\x80z") << units({u'a', 0xDC80, u'z'});
        QTest::newRow("a sequence cut off at the end") << QByteArray("a\xd0") << units({u'a', 0xDCD0});
        QTest::newRow("a sequence cut off by an ASCII byte keeps that byte")
            << QByteArray("\xe5\xb1/") << units({0xDCE5, 0xDCB1, u'/'});
        QTest::newRow("an overlong slash is no slash") << QByteArray("\xc0\xaf") << units({0xDCC0, 0xDCAF});
        QTest::newRow("an encoded surrogate") << QByteArray("\xed\xa0\x80") << units({0xDCED, 0xDCA0, 0xDC80});
        QTest::newRow("a byte that is never UTF-8") << QByteArray("\xff") << units({0xDCFF});
    }
    void bytesThatAreNotUtf8AreKeptAsThemselves() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(rt::fromUtf8(bytes), text);
        QCOMPARE(rt::toUtf8(text), bytes);
        QVERIFY(!rt::isValidUtf8(bytes));
    }

    void everyByteStringRoundTrips() {
        QByteArray all;
        for (int b = 1; b < 256; ++b) all += char(b);
        all += "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xc3";  // valid sequences, then one cut off
        QCOMPARE(rt::toUtf8(rt::fromUtf8(all)), all);
    }

    // A lone surrogate that no byte stands for (from a registry value) can't become a valid name.
    void aLoneSurrogateBecomesBytesNoValidNameHolds() {
        QCOMPARE(rt::toUtf8(units({u'a', 0xD800, u'b'})), QByteArray("a\xed\xa0\x80"
                                                                     "b"));
        QCOMPARE(rt::toUtf8(QString(QChar(0xDC41))), QByteArray("\xed\xb1\x81"));
        QVERIFY(!rt::isValidUtf8(rt::toUtf8(QString(QChar(0xD800)))));
    }
};

QTEST_GUILESS_MAIN(CodePageTest)
#include "tst_codepage.moc"
