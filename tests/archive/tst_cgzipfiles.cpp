// CGZipFiles and CodeModule's zip half against a fake SVSkin1.dll that records what it is handed.
#include "archive/cgzipfiles.h"
#include "archive/codemodule.h"
#include "fake_svskin1.h"
#include "fixtures/fakelibrary.h"
#include "platform/system/library.h"
#include "platform/runtime/runtime.h"

#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// AddFile raises this number for a name whose key is taken and RemoveFile raises the next one for
// a name that is absent, so a caller can tell the two refusals apart by number alone.
constexpr int32_t kAlreadyInList = -2147219503;
constexpr int32_t kNotInList = -2147219502;

// Fn appears only in the return type, so each caller has to spell it out. Nothing here checks that
// the type fits the export called `name`.
template <typename Fn>
Fn fake(const char* name) {
    return FakeLibraryFolder::entry<Fn>(QStringLiteral("SVSkin1.dll"), name);
}

// The export is asked again on every use instead of keeping a pointer, because
// useProgramFolderWith can replace the library in the middle of a test.
const FakeZipRecord& record() { return *fake<FakeZipRecordFn>("FakeZip_Record")(); }

// The bytes are copied into a real ZipOptions, so the record's options must hold at least
// sizeof(ZipOptions) bytes in the same layout.
ZipOptions recordedOptions() {
    ZipOptions options;
    std::memcpy(&options, record().options, sizeof options);
    return options;
}

QStringList recordedNames() {
    QStringList names;
    // The count is whatever the caller handed to the library, so the slot limit also bounds the
    // loop and keeps a wrong count from reading past the name array.
    for (int i = 0; i < record().count && i < SVSKIN_NAMELIST_SLOTS; ++i)
        names << QString::fromLatin1(record().names[i]);
    return names;
}

}  // namespace

// Each test builds a CGZipFiles, calls MakeZipFile and then reads back through record() what
// reached the fake library. The library's record and the static CodeModule::LastMessage outlive a
// single object, so init resets both before each test. Tests that need another library, or none,
// replace the program folder themselves.
class TestCGZipFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeLibraryFolder> m_prefix;

    // A fresh program folder holding the fake SVSkin1.dll built into `folder`, or no library at all.
    void useProgramFolderWith(const char* folder) {
        // make_unique builds the new folder before the assignment destroys the old one. Without
        // this reset both would exist for a moment, and the old folder's destructor would run
        // after the new folder's constructor.
        m_prefix.reset();
        m_prefix = std::make_unique<FakeLibraryFolder>(QStringLiteral("SVSkin1.dll"), folder);
        QVERIFY(m_prefix->isValid());
    }

private slots:
    void init() {
        // The folder comes first because FakeZip_Reset on the next line is looked up in the
        // library it holds.
        useProgramFolderWith(FAKEZIP_DIR);
        fake<FakeZipResetFn>("FakeZip_Reset")();
        CodeModule::LastMessage.clear();
    }
    void cleanup() { m_prefix.reset(); }

    void aNewObjectHoldsOnlyThePlaceholder() {
        CGZipFiles zip;
        // The count leaves one entry out for the placeholder: it is the number of entries less
        // one, so a list holding just querty gives 0.
        QCOMPARE(zip.ZipFileCount(), 0);
        QCOMPARE(zip.RootDirectory(), QStringLiteral("\\"));
        QCOMPARE(zip.ZipFileName(), QString());
        QVERIFY(!zip.RecurseFolders());
        QVERIFY(!zip.Encrypted());
        QVERIFY(!zip.IncludeSystemFiles());
        QVERIFY(!zip.UpdatingZip());
    }

    // Edits of the name list ("+name" adds, "-name" removes); the first error stops the edits.
    void editsOfTheNameListDecideTheNamesPassed_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("errorSource");
        QTest::addColumn<QString>("errorDescription");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("passed");

        const QString addSrc = "CGZip::AddFile", already = "File is already in Zip List";
        const QString removeSrc = "CGZip::RemoveFile", notIn = "File is not in Zip List";
        // Two names are added, so the count is 2, but three are passed because querty keeps slot
        // 0.
        QTest::newRow("added names follow the placeholder in their order")
            << QStringList{"+b.txt", "+C:\\a\\*.*"} << 0 << ""
            << "" << 2 << QStringList{"querty", "b.txt", "C:\\a\\*.*"};
        // Keys are compared without regard to case, and the refused second spelling does not
        // replace the first: the library still gets a.txt.
        QTest::newRow("a name already there in another letter case is refused")
            << QStringList{"+a.txt", "+A.TXT"} << kAlreadyInList << addSrc << already << 1
            << QStringList{"querty", "a.txt"};
        QTest::newRow("the placeholder's key is taken in any letter case")
            << QStringList{"+Querty"} << kAlreadyInList << addSrc << already << 0 << QStringList{"querty"};
        // The count still subtracts one after the placeholder is gone. One entry is left, so
        // ZipFileCount gives 1 - 1 = 0 while one name is passed.
        QTest::newRow("removing querty leaves only the added names to pass")
            << QStringList{"+a.txt", "-querty"} << 0 << ""
            << "" << 0 << QStringList{"a.txt"};
        // With no entry left the count is 0 - 1 = -1. MakeZipFile still calls the library, with a
        // count of 0 and every slot null.
        QTest::newRow("removing querty from a new object gives a count of -1") << QStringList{"-querty"} << 0 << ""
                                                                               << "" << -1 << QStringList{};
        // Removal closes the gap: c.txt moves up from slot 3 to slot 2, directly behind a.txt.
        QTest::newRow("a name is removed in another letter case, the others keep their order")
            << QStringList{"+a.txt", "+b.txt", "+c.txt", "-B.TXT"} << 0 << ""
            << "" << 2 << QStringList{"querty", "a.txt", "c.txt"};
        QTest::newRow("removing a name not in the list is refused")
            << QStringList{"+a.txt", "-b.txt"} << kNotInList << removeSrc << notIn << 1
            << QStringList{"querty", "a.txt"};
    }
    void editsOfTheNameListDecideTheNamesPassed() {
        QFETCH(QStringList, edits);
        QFETCH(int, errorNumber);
        QFETCH(int, count);
        QFETCH(QStringList, passed);

        CGZipFiles zip;
        // Zero stands for no error, which is what the rows without a refusal expect in
        // errorNumber.
        int raised = 0;
        try {
            for (const QString& edit : edits) {
                if (edit.startsWith('+'))
                    zip.AddFile(edit.mid(1));
                else
                    zip.RemoveFile(edit.mid(1));
            }
        } catch (const rt::Error& e) {
            // Source and description are compared only when something was raised, so the empty
            // texts in the other rows are never looked at.
            raised = e.number();
            QTEST(e.source(), "errorSource");
            QTEST(e.description(), "errorDescription");
        }
        QCOMPARE(raised, errorNumber);
        QCOMPARE(zip.ZipFileCount(), count);

        // The zip is made after a refused edit too, which shows that the refusal left the earlier
        // names in place and the object usable.
        QCOMPARE(zip.MakeZipFile(), 0);
        QCOMPARE(record().count, int32_t(passed.size()));
        QCOMPARE(recordedNames(), passed);
        // The slots behind the last name must be null, not merely empty. With three names passed,
        // the check starts at slot 3.
        for (int i = int(passed.size()); i < SVSKIN_NAMELIST_SLOTS; ++i)
            QVERIFY2(!record().hasName[i], qPrintable(QString("slot %1 is not null").arg(i)));
    }

    void theListHoldsAtMostOneHundredNames_data() {
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("raises");
        QTest::newRow("no names added pass the count 1 with querty in slot 0") << 0 << false;
        QTest::newRow("99 names added pass the count 100") << 99 << false;
        // The placeholder takes a slot as well: 99 added names make 100 entries and just fit,
        // while 100 make 101 and are refused.
        QTest::newRow("100 names added raise error 9 and the library is not called") << 100 << true;
    }
    void theListHoldsAtMostOneHundredNames() {
        QFETCH(int, added);
        QFETCH(bool, raises);
        CGZipFiles zip;
        for (int i = 1; i <= added; ++i) zip.AddFile(QString("name%1.txt").arg(i));
        // This marker shows how far MakeZipFile got. It survives when the list is too long, so
        // that check comes before the old message is cleared and before the library is called.
        CodeModule::LastMessage = "from before";

        if (raises) {
            try {
                zip.MakeZipFile();
                QFAIL("MakeZipFile gave a result");
            } catch (const rt::Error& e) {
                QCOMPARE(e.number(), 9);
                QCOMPARE(e.source(), QStringLiteral("CGZipFiles::MakeZipFile"));
                QCOMPARE(e.description(), QStringLiteral("Subscript out of range"));
            }
            QCOMPARE(record().calls, 0);
            QCOMPARE(CodeModule::LastMessage, QStringLiteral("from before"));
            QCOMPARE(zip.ZipFileCount(), added);  // the list is not changed by the attempt
            return;
        }
        QCOMPARE(zip.MakeZipFile(), 0);
        QCOMPARE(record().count, added + 1);
        QCOMPARE(QString(record().names[0]), QStringLiteral("querty"));
        // Since querty is in slot 0, the nth added name is in slot n: name99.txt is in slot 99.
        // With nothing added this looks at slot 0 again.
        QCOMPARE(QString(record().names[added]), added ? QString("name%1.txt").arg(added) : "querty");
        QCOMPARE(zip.ZipFileCount(), added);
    }

    void theLibraryReceivesTheOptionsAndCallbacks_data() {
        QTest::addColumn<bool>("recurse");
        QTest::addColumn<bool>("updating");
        QTest::addColumn<bool>("others");  // Encrypted and IncludeSystemFiles
        QTest::addColumn<QString>("root");
        QTest::addColumn<QByteArray>("rootPassed");
        QTest::newRow("a new object passes zeros and the root \\")
            << false << false << false << "\\" << QByteArray("\\");
        QTest::newRow("RecurseFolders reaches position 14") << true << false << false << "\\" << QByteArray("\\");
        QTest::newRow("UpdatingZip reaches position 19") << false << true << false << "\\" << QByteArray("\\");
        QTest::newRow("Encrypted and IncludeSystemFiles are kept but not passed")
            << false << false << true << "\\" << QByteArray("\\");
        QTest::newRow("a root of c:\\stage reaches the library as C:\\STAGE")
            << false << false << false << "c:\\stage" << QByteArray("C:\\STAGE");
        // The text goes out as UTF-8, where the capital letter is the two bytes C3 89. The
        // expected literal is split because B is a hex digit and would otherwise be read as part
        // of the \x89 escape.
        QTest::newRow("the root is upper-cased, then given in the 8-bit code page")
            << false << false << false << QString::fromUtf8("c:\\b\u00e9b\u00e9")
            << QByteArray(
                   "C:\\B\xc3\x89"
                   "B\xc3\x89");
        QTest::newRow("an empty root goes as an empty text, not as null")
            << false << false << false << "" << QByteArray("");
    }
    void theLibraryReceivesTheOptionsAndCallbacks() {
        QFETCH(bool, recurse);
        QFETCH(bool, updating);
        QFETCH(bool, others);
        QFETCH(QString, root);
        QFETCH(QByteArray, rootPassed);

        CGZipFiles zip;
        zip.setZipFileName(QString::fromUtf8("D:\\Spi\u00e9l\\PakSkin.pk3"));
        zip.setRecurseFolders(recurse);
        zip.setUpdatingZip(updating);
        zip.setEncrypted(others);
        zip.setIncludeSystemFiles(others);
        zip.setRootDirectory(root);
        QCOMPARE(zip.Encrypted(), others);
        QCOMPARE(zip.IncludeSystemFiles(), others);
        QCOMPARE(zip.RootDirectory(), root);  // upper-cased only on its way to the library

        QCOMPARE(zip.MakeZipFile(), 0);
        // The record gains a name for each call, so this one comparison proves the order and also
        // that each entry point was called exactly once.
        QCOMPARE(QByteArray(record().order), QByteArray("ZpInit ZpSetOptions ZpArchive "));
        QCOMPARE(QByteArray(record().archive), QByteArray("D:\\Spi\xc3\xa9l\\PakSkin.pk3"));

        const ZipCallbacks& cb = record().callbacks;
        QVERIFY(cb.print == &CodeModule::ZipPrint);
        QVERIFY(cb.password == &CodeModule::ZipPassword);
        QVERIFY(cb.comment == &CodeModule::ZipComment);
        QVERIFY(cb.reserved == nullptr);

        const ZipOptions options = recordedOptions();
        // Positions count from 1 and the array from 0, so position 14 is opt[13] and position 19
        // is opt[18]. Checking all 27 also proves that Encrypted and IncludeSystemFiles set none
        // of them.
        for (int pos = 1; pos <= 27; ++pos) {
            const int32_t want = (pos == 14 && recurse) || (pos == 19 && updating) ? 1 : 0;
            QVERIFY2(
                options.opt[pos - 1] == want,
                qPrintable(QString("position %1: expected %2, got %3").arg(pos).arg(want).arg(options.opt[pos - 1])));
        }
        QCOMPARE(int(options.flag28), 0);
        QVERIFY(!record().hasText29);
        // Null and empty are told apart by this flag, since the recorded text alone could not show
        // the difference for the row with an empty root.
        QVERIFY(record().hasRootDir);
        QCOMPARE(QByteArray(record().rootDir), rootPassed);
    }

    void whatTheLibraryPrintsIsCollected() {
        const char* texts[] = {"a", "b"};
        const uint32_t lengths[] = {1, 1};
        // The fake is told to print two texts of one byte each during the call and then to return
        // 5.
        fake<FakeZipScriptFn>("FakeZip_Script")(2, texts, lengths, 5);
        // MakeZipFile has to clear this text before the library prints; otherwise the message
        // would end up as the old text followed by ab.
        CodeModule::LastMessage = "from an earlier call";

        CGZipFiles zip;
        QCOMPARE(zip.MakeZipFile(), 5);  // the library's result, as it comes
        QCOMPARE(zip.GetLastMessage(), QStringLiteral("ab"));
    }

    void zipPrintTakesTheTextAsTheCodePageHasIt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("appended");
        // The size is given explicitly because a QByteArray made from the literal alone would end
        // at the zero byte, leaving nothing behind it to test.
        QTest::newRow("the text stops at its zero byte") << QByteArray("abc\0def", 7) << 7 << "abc";
        QTest::newRow("the text stops at the given length") << QByteArray("abcdef") << 3 << "abc";
        QTest::newRow("line ends are kept as they come") << QByteArray("one\r\ntwo\n") << 9 << "one\r\ntwo\n";
        // The nine bytes are three for caf, two for the accented letter, one for the space and
        // three for the euro sign.
        QTest::newRow("bytes are UTF-8 text")
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << 9 << QString::fromUtf8("caf\u00e9 \u20ac");
        // The stray byte becomes 0xDC00 + 0xE9 = 0xDCE9, a lone surrogate that valid UTF-8 never
        // yields, so it cannot be confused with a properly encoded letter.
        QTest::newRow("a byte that is not UTF-8 is kept as itself")
            << QByteArray("caf\xe9") << 4 << QStringLiteral("caf") + QChar(0xDCE9);
        QTest::newRow("at most 4097 bytes of one text are taken")
            << QByteArray(5000, 'x') << 5000 << QString(4097, 'x');
    }
    void zipPrintTakesTheTextAsTheCodePageHasIt() {
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        QFETCH(QString, appended);
        // The text already there shows that ZipPrint appends, which is what lets the pieces of one
        // run add up to a single message.
        CodeModule::LastMessage = "before:";
        QCOMPARE(CodeModule::ZipPrint(text.data(), uint32_t(length)), 0);
        QCOMPARE(CodeModule::LastMessage, "before:" + appended);
    }

    void thePasswordCallbackDeclinesAndTheCommentCallbackGivesNoComment() {
        char buffer[8];
        // The buffer is filled with a known letter so that any byte the callback wrote would show.
        std::memset(buffer, 'S', sizeof buffer);
        QCOMPARE(CodeModule::ZipPassword(buffer, sizeof buffer, "Password:", "a.txt"), 1);
        QCOMPARE(QByteArray(buffer, sizeof buffer), QByteArray(8, 'S'));  // nothing written

        char comment[4097];
        std::memset(comment, 'S', sizeof comment);
        QCOMPARE(CodeModule::ZipComment(comment), comment);
        // An empty comment takes just a zero at the start. The next byte keeps its S, so the
        // buffer is not cleared as a whole.
        QCOMPARE(comment[0], '\0');
        QCOMPARE(comment[1], 'S');
    }

    // The package was not written: a result of 0 would tell the caller it was.
    void aMissingLibraryOrEntryPointIsRaisedFromMakeZipFile_data() {
        QTest::addColumn<bool>("partial");  // the library without ZpArchive; else none
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("no library in the program folder gives error 48 with the library's name")
            << false << 48 << "Error in loading DLL SVSkin1.dll";
        QTest::newRow("a library without ZpArchive gives error 453 with the entry point's name")
            << true << 453 << "Specified DLL function not found: ZpArchive in SVSkin1.dll";
    }
    void aMissingLibraryOrEntryPointIsRaisedFromMakeZipFile() {
        QFETCH(bool, partial);
        QFETCH(int, number);
        QFETCH(QString, description);
        // This replaces the complete library that init put in place; a null folder name leaves the
        // program folder without one.
        useProgramFolderWith(partial ? FAKEZIP_PARTIAL_DIR : nullptr);
        CodeModule::LastMessage = "from an earlier call";
        CGZipFiles zip;
        zip.AddFile("C:\\a\\*.*");
        try {
            zip.MakeZipFile();
            QFAIL("MakeZipFile gave a result");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.source(), QStringLiteral("CGZipFiles::MakeZipFile"));
            QCOMPARE(e.description(), description);
        }
        // Here the old message is gone although the call failed, so it is cleared before the
        // library is loaded. A list that is too long fails earlier and leaves the message alone.
        QCOMPARE(zip.GetLastMessage(), QString());
    }
};

// The class is declared in a .cpp file, so moc's output has to be included after it; without that
// include the Q_OBJECT members would have no definitions.
QTEST_MAIN(TestCGZipFiles)
#include "tst_cgzipfiles.moc"
