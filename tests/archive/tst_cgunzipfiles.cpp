// CGUnzipFiles and CodeModule's unzip half against a fake SVSkin2.dll that records what it is handed
// and calls back as each test scripts.
#include "archive/cgunzipfiles.h"
#include "archive/codemodule.h"
#include "fake_svskin2.h"
#include "fixtures/boxrecorder.h"
#include "fixtures/fakelibrary.h"
#include "platform/system/library.h"
#include "platform/runtime/runtime.h"

#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

namespace {

template <typename Fn>
Fn fake(const char* name) {
    return FakeLibraryFolder::entry<Fn>(QStringLiteral("SVSkin2.dll"), name);
}

const FakeUnzipRecord& record() { return *fake<FakeUnzipRecordFn>("FakeUnzip_Record")(); }

UnzipOptions recordedOptions() {
    UnzipOptions options;
    std::memcpy(&options, record().options, sizeof options);
    return options;
}

void script(const std::vector<FakeUnzipStep>& steps, int32_t result = 0) {
    fake<FakeUnzipScriptFn>("FakeUnzip_Script")(int(steps.size()), steps.data(), result);
}

QByteArray bytes(const unsigned char* data, int size) { return QByteArray(reinterpret_cast<const char*>(data), size); }

}  // namespace

class TestCGUnzipFiles : public QObject {
    Q_OBJECT

    std::vector<FakeUnzipStep> m_steps;
    std::unique_ptr<FakeLibraryFolder> m_prefix;

    // A fresh program folder holding the fake SVSkin2.dll built into `folder`, or no library at all.
    void useProgramFolderWith(const char* folder) {
        m_prefix.reset();
        m_prefix = std::make_unique<FakeLibraryFolder>(QStringLiteral("SVSkin2.dll"), folder);
        QVERIFY(m_prefix->isValid());
    }

private slots:
    void init() {
        useProgramFolderWith(FAKEUNZIP_DIR);
        fake<FakeUnzipResetFn>("FakeUnzip_Reset")();
        CodeModule::LastMessage = QStringLiteral("from before");
    }
    void cleanup() { m_prefix.reset(); }

    void aNewObjectHasItsStartValues() {
        CGUnzipFiles unzip;
        QCOMPARE(unzip.MessageLevel(), 2);
        QVERIFY(unzip.HonorDirectories());
        QVERIFY(unzip.OverWriteFiles());
        QVERIFY(unzip.CaseSensitive());
        QVERIFY(!unzip.ExtractOnlyNewer());
        QVERIFY(!unzip.SpaceToUnderScore());
        QVERIFY(!unzip.PromptOverwrite());
        QVERIFY(!unzip.WriteToStdOut());
        QVERIFY(!unzip.TestZip());
        QVERIFY(!unzip.ExtractNewer());
        QVERIFY(!unzip.DisplayComment());
        QVERIFY(!unzip.ConvertCRtoCRLF());
        QVERIFY(!unzip.Verbose());
        QCOMPARE(unzip.ExtractList(), 0);
        QCOMPARE(unzip.Privilege(), 0);
        QCOMPARE(unzip.ZipFileName(), QString());
        QCOMPARE(unzip.ExtractDir(), QString());
    }

    // Two calls of Unzip on one object: what the library was handed the second time, and the
    // properties afterwards.
    void nonEmptyArgumentsReplaceTheStoredArchiveAndFolder_data() {
        QTest::addColumn<QString>("firstZip");
        QTest::addColumn<QString>("firstDir");
        QTest::addColumn<QString>("secondZip");
        QTest::addColumn<QString>("secondDir");
        QTest::addColumn<QString>("handedZip");
        QTest::addColumn<QString>("handedDir");

        QTest::newRow("empty arguments use the stored archive and folder") << ""
                                                                           << ""
                                                                           << ""
                                                                           << ""
                                                                           << "C:\\stored.zip"
                                                                           << "C:\\stored";
        QTest::newRow("a non-empty archive path replaces ZipFileName for this and later calls") << "C:\\other.zip"
                                                                                                << ""
                                                                                                << ""
                                                                                                << ""
                                                                                                << "C:\\other.zip"
                                                                                                << "C:\\stored";
        QTest::newRow("a non-empty folder replaces ExtractDir for this and later calls") << ""
                                                                                         << "D:\\out"
                                                                                         << ""
                                                                                         << ""
                                                                                         << "C:\\stored.zip"
                                                                                         << "D:\\out";
        QTest::newRow("the later call's arguments win") << "C:\\one.zip"
                                                        << "C:\\one"
                                                        << "C:\\two.zip"
                                                        << ""
                                                        << "C:\\two.zip"
                                                        << "C:\\one";
    }
    void nonEmptyArgumentsReplaceTheStoredArchiveAndFolder() {
        QFETCH(QString, firstZip);
        QFETCH(QString, firstDir);
        QFETCH(QString, secondZip);
        QFETCH(QString, secondDir);
        QFETCH(QString, handedZip);
        QFETCH(QString, handedDir);

        CGUnzipFiles unzip;
        unzip.setZipFileName(QStringLiteral("C:\\stored.zip"));
        unzip.setExtractDir(QStringLiteral("C:\\stored"));
        unzip.Unzip(firstZip, firstDir);
        unzip.Unzip(secondZip, secondDir);
        QCOMPARE(QString::fromLatin1(record().zipFile), handedZip);
        QCOMPARE(QString::fromLatin1(record().extractDir), handedDir);
        QCOMPARE(unzip.ZipFileName(), handedZip);
        QCOMPARE(unzip.ExtractDir(), handedDir);
    }

    void theRecordsReachTheLibraryByteForByte() {
        CGUnzipFiles unzip;
        unzip.setExtractOnlyNewer(true);
        unzip.setPromptOverwrite(true);
        unzip.setMessageLevel(-1);
        unzip.setExtractList(7);
        unzip.setHonorDirectories(false);
        unzip.setCaseSensitive(false);
        unzip.setPrivilege(-300);
        unzip.setExtractNewer(true);
        QCOMPARE(unzip.Unzip(QString::fromUtf8("C:\\Caf\u00e9.zip"), QStringLiteral("C:\\t")), 0);

        QCOMPARE(QByteArray(record().order), QByteArray("UzpVersion2 Wiz_SingleEntryUnzip "));
        const UnzipOptions options = recordedOptions();
        const int32_t expected[15] = {1, 0, 1, -1, 0, 0, 7, 1, 0, 0, 1, 0, 0, 0, -300};
        for (int i = 0; i < 15; ++i)
            QVERIFY2(options.opt[i] == expected[i], qPrintable(QStringLiteral("position %1: expected %2, got %3")
                                                                   .arg(i + 1)
                                                                   .arg(expected[i])
                                                                   .arg(options.opt[i])));
        QCOMPARE(QByteArray(record().zipFile), QByteArray("C:\\Caf\xc3\xa9.zip"));

        UnzipCallbacks callbacks;
        std::memcpy(&callbacks, record().callbacks, sizeof callbacks);
        QVERIFY(callbacks.print == &CodeModule::UnzipPrint);
        QVERIFY(callbacks.reserved2 == nullptr);
        QVERIFY(callbacks.replace == &CodeModule::UnzipReplace);
        QVERIFY(callbacks.password == &CodeModule::UnzipPassword);
        QVERIFY(callbacks.entryMessage == &CodeModule::UnzipEntryMessage);
        QVERIFY(callbacks.service == &CodeModule::UnzipService);
        QCOMPARE(bytes(record().callbacks + offsetof(UnzipCallbacks, reserved), 20), QByteArray(20, '\0'));

        QByteArray version(64, '\0');
        version[0] = 64;
        version.replace(8, 9, QByteArray(9, ' '));
        version.replace(18, 19, QByteArray(19, ' '));
        version.replace(38, 9, QByteArray(9, ' '));
        QCOMPARE(bytes(record().version, 64), version);

        QCOMPARE(record().includeCount, 0);
        QCOMPARE(record().excludeCount, 0);
        QVERIFY(record().listsDistinct);
        QCOMPARE(record().nonNullSlots, 0);
    }

    void aValueOutsideSixteenBitsOverflowsBeforeTheLibrary_data() {
        QTest::addColumn<int>("messageLevel");
        QTest::addColumn<int>("extractList");
        QTest::addColumn<int>("privilege");
        QTest::newRow("MessageLevel 32768 overflows") << 32768 << 0 << 0;
        QTest::newRow("ExtractList -32769 overflows") << 2 << -32769 << 0;
        QTest::newRow("Privilege 100000 overflows") << 2 << 0 << 100000;
    }
    void aValueOutsideSixteenBitsOverflowsBeforeTheLibrary() {
        QFETCH(int, messageLevel);
        QFETCH(int, extractList);
        QFETCH(int, privilege);
        CGUnzipFiles unzip;
        unzip.setMessageLevel(messageLevel);
        unzip.setExtractList(extractList);
        unzip.setPrivilege(privilege);
        try {
            unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t"));
            QFAIL("Unzip gave a result");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), 6);
            QCOMPARE(e.source(), QStringLiteral("CGUnZipFiles::Unzip"));
            QCOMPARE(e.description(), QStringLiteral("Overflow"));
        }
        QCOMPARE(record().calls, 0);
        QCOMPARE(CodeModule::LastMessage, QStringLiteral("from before"));
        QCOMPARE(unzip.ZipFileName(), QStringLiteral("C:\\a.zip"));
    }
    void theBoundaryValuesOfSixteenBitsPass() {
        CGUnzipFiles unzip;
        unzip.setMessageLevel(32767);
        unzip.setExtractList(-32768);
        unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t"));
        QCOMPARE(recordedOptions().opt[UNZIP_OPT_MESSAGE_LEVEL], 32767);
        QCOMPARE(recordedOptions().opt[UNZIP_OPT_LIST], -32768);
    }

    void aMissingLibraryOrEntryPointIsRaisedFromUnzip_data() {
        QTest::addColumn<bool>("partial");  // the library without Wiz_SingleEntryUnzip; else none
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("no library in the program folder gives error 48 with the library's name")
            << false << 48 << "Error in loading DLL SVSkin2.dll";
        QTest::newRow("a library without Wiz_SingleEntryUnzip gives error 453 with the entry point's name")
            << true << 453 << "Specified DLL function not found: Wiz_SingleEntryUnzip in SVSkin2.dll";
    }
    void aMissingLibraryOrEntryPointIsRaisedFromUnzip() {
        QFETCH(bool, partial);
        QFETCH(int, number);
        QFETCH(QString, description);
        useProgramFolderWith(partial ? FAKEUNZIP_PARTIAL_DIR : nullptr);
        CGUnzipFiles unzip;
        try {
            unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t"));
            QFAIL("Unzip gave a result");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.source(), QStringLiteral("CGUnZipFiles::Unzip"));
            QCOMPARE(e.description(), description);
        }
        QCOMPARE(CodeModule::LastMessage, QString());
    }

    void theLibraryResultAndItsTextReachTheCaller() {
        m_steps = {{FAKEUNZIP_PRINT, "a.txt: CRC error\n", 17, 0}};
        script(m_steps, UNZIP_E_ENTRY);
        CGUnzipFiles unzip;
        QCOMPARE(unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t")), UNZIP_E_ENTRY);
        QCOMPARE(unzip.GetLastMessage(), QStringLiteral("a.txt: CRC error\n"));
    }

    // Texts printed in one extraction, each with the length the library gives.
    void printedTextsAreCollectedAsTheLibraryGivesThem_data() {
        QTest::addColumn<QByteArrayList>("texts");
        QTest::addColumn<QList<uint>>("lengths");
        QTest::addColumn<QString>("message");

        QTest::newRow("a text that begins with a line feed adds only a carriage return and line feed")
            << QByteArrayList{"one", "\nlost words"} << QList<uint>{3, 11} << "one\r\n";
        QTest::newRow("a text that ends with a line feed is added unchanged")
            << QByteArrayList{"done\n"} << QList<uint>{5} << "done\n";
        QTest::newRow("a text stops at its first zero byte")
            << QByteArrayList{QByteArray("ab\0cd", 5)} << QList<uint>{5} << "ab";
        QTest::newRow("a text stops at its given length") << QByteArrayList{"abcdef"} << QList<uint>{3} << "abc";
        QTest::newRow("bytes are read as UTF-8")
            << QByteArrayList{"\xe2\x82\xac \xc3\xa9"} << QList<uint>{6} << QString::fromUtf8("\u20ac \u00e9");
        QTest::newRow("a byte that is not UTF-8 is kept as itself")
            << QByteArrayList{"a\xe9" "b"} << QList<uint>{3} << QStringLiteral("a") + QChar(0xDCE9) + QStringLiteral("b");
        QTest::newRow("at most 32801 bytes of one text are taken")
            << QByteArrayList{QByteArray(40000, 'x')} << QList<uint>{40000} << QString(32801, QLatin1Char('x'));
    }
    void printedTextsAreCollectedAsTheLibraryGivesThem() {
        QFETCH(QByteArrayList, texts);
        QFETCH(QList<uint>, lengths);
        QFETCH(QString, message);
        m_steps.clear();
        for (qsizetype i = 0; i < texts.size(); ++i)
            m_steps.push_back({FAKEUNZIP_PRINT, texts[i].constData(), lengths[i], 0});
        script(m_steps);
        CGUnzipFiles unzip;
        unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t"));
        QCOMPARE(CodeModule::LastMessage, message);
        QCOMPARE(record().answers[0], 0);
    }

    void theReplaceQuestionIsAskedAndItsAnswerPassedOn_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes replaces the file (102)") << int(rt::vbYes) << 102;
        QTest::newRow("No skips the file (100)") << int(rt::vbNo) << 100;
        QTest::newRow("Cancel skips it and every later existing file (104)") << int(rt::vbCancel) << 104;
    }
    void theReplaceQuestionIsAskedAndItsAnswerPassedOn() {
        QFETCH(int, button);
        QFETCH(int, answer);
        BoxRecorder<> boxes;
        boxes.answerMessages({button});
        m_steps = {{FAKEUNZIP_REPLACE,
                    "skins\\r\xc3\xa9"
                    "d.jpg",
                    0, 0}};
        script(m_steps);
        CGUnzipFiles unzip;
        unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t"));
        QCOMPARE(boxes.messages().size(), 1);
        QCOMPARE(boxes.messages()[0].prompt, QString::fromUtf8("Overwrite skins\\r\u00e9d.jpg?"));
        QCOMPARE(boxes.messages()[0].style, 51);  // yes, no and cancel (3) with the exclamation mark (48)
        QCOMPARE(boxes.messages()[0].title, QStringLiteral("VBUnZip32 - File Already Exists!"));
        QCOMPARE(record().answers[0], answer);
    }

    void aDeclinedPasswordIsNotAskedAgainUntilTheNextExtraction() {
        BoxRecorder<> boxes;  // every password box is cancelled
        m_steps = {{FAKEUNZIP_PASSWORD, "first", 0, 256}, {FAKEUNZIP_PASSWORD, "second", 0, 256}};
        script(m_steps);
        CGUnzipFiles unzip;
        unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t"));
        QCOMPARE(boxes.inputs().size(), 1);
        QCOMPARE(boxes.inputs()[0].prompt, QStringLiteral("Please Enter The Password!"));
        QCOMPARE(boxes.inputs()[0].title, QStringLiteral("SV Rail Vevevoz"));
        QCOMPARE(boxes.inputs()[0].defaultText, QString());
        QCOMPARE(record().answers[0], 1);
        QCOMPARE(record().answers[1], 1);
        QCOMPARE(CodeModule::PasswordCancelled, int16_t(1));

        script(m_steps);
        unzip.Unzip(QString(), QString());
        QCOMPARE(boxes.inputs().size(), 2);
        QCOMPARE(record().answers[1], 1);
    }

    // A password answer written into the library's buffer of `size` bytes, which is followed by
    // sentinel bytes: what the buffer and the bytes after it hold afterwards.
    void aPasswordFillsTheBufferAndNeverPassesIt_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("n characters leave n codes followed by zero bytes")
            << "secret" << 16 << QByteArray("secret").append(QByteArray(10, '\0'));
        QTest::newRow("characters are written in UTF-8")
            << QString::fromUtf8("\u20acx\u00e9") << 8 << QByteArray("\xe2\x82\xacx\xc3\xa9\0\0", 8);
        QTest::newRow("an answer as long as the buffer is cut to leave its final zero byte")
            << "abcdef" << 6 << QByteArray("abcde\0", 6);
        QTest::newRow("an answer longer than the buffer is cut to size - 1 bytes")
            << "abcdefghij" << 4 << QByteArray("abc\0", 4);
        QTest::newRow("a buffer of one byte holds only its zero byte") << "abc" << 1 << QByteArray(1, '\0');
        QTest::newRow("a buffer larger than 256 bytes is written no further than byte 256")
            << "pw" << 300 << QByteArray("pw").append(QByteArray(254, '\0'));
    }
    void aPasswordFillsTheBufferAndNeverPassesIt() {
        QFETCH(QString, password);
        QFETCH(int, size);
        QFETCH(QByteArray, written);
        BoxRecorder<> boxes;
        boxes.answerInputs({password});
        m_steps = {{FAKEUNZIP_PASSWORD, "entry", 0, size}};
        script(m_steps);
        CGUnzipFiles unzip;
        unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t"));
        QCOMPARE(record().answers[0], 0);
        const QByteArray buffer = bytes(record().buffers[0], FAKEUNZIP_BUFFER);
        QCOMPARE(buffer.left(written.size()), written);
        QCOMPARE(buffer.mid(written.size()), QByteArray(FAKEUNZIP_BUFFER - written.size(), char(FAKEUNZIP_SENTINEL)));
    }

    // Between two printed texts the library reports an entry (with its name, sizes, date and method)
    // and asks the service whether to go on: the report adds nothing to the collected text and
    // opens no box, the service answers go on, and the extraction's result is the library's.
    void anEntryReportBetweenTextsAddsNothingAndTheServiceGoesOn() {
        BoxRecorder<> boxes;
        m_steps = {{FAKEUNZIP_PRINT, "first\n", 6, 0},
                   {FAKEUNZIP_SERVICE, "a.txt", 0, 0},
                   {FAKEUNZIP_PRINT, "second\n", 7, 0}};
        script(m_steps, UNZIP_E_ENTRY);
        CGUnzipFiles unzip;
        QCOMPARE(unzip.Unzip(QStringLiteral("C:\\a.zip"), QStringLiteral("C:\\t")), UNZIP_E_ENTRY);
        QCOMPARE(record().answers[1], 0);
        QCOMPARE(unzip.GetLastMessage(), QStringLiteral("first\nsecond\n"));
        QCOMPARE(boxes.messages().size(), 0);
        QCOMPARE(boxes.inputs().size(), 0);
    }
};

QTEST_MAIN(TestCGUnzipFiles)
#include "tst_cgunzipfiles.moc"
