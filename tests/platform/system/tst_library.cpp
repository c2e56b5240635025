// Loading libraries from the program folder: the entry points, the cache, errors 48 and 453.
#include "fixtures/prefixfixture.h"
#include "platform/system/library.h"
#include "platform/runtime/runtime.h"

#include <QtTest>
#include <memory>

// Each test calls rt::dllEntry with a bare file name and checks the address it returns, or the
// number and text of the rt::Error it throws. QtTest runs init before each test function and each
// data row, so each starts with a new program folder that holds one loadable library and one text
// file posing as a DLL.
class LibraryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrefixFixture> m_prefix;

private slots:
    // When a check in here fails, QtTest skips the test body and does not run it on a half-built
    // folder.
    void init() {
        m_prefix = std::make_unique<PrefixFixture>();
        QVERIFY(m_prefix->isValid());
        QVERIFY(QFile::copy(QStringLiteral(TEST_LIBRARY_FILE), m_prefix->programDir() + "/Fake.dll"));
        QVERIFY(files::write(m_prefix->programDir() + "/Broken.dll", "not a library"));
    }
    void cleanup() { m_prefix.reset(); }

    void anEntryPointIsCalledAndTheLibraryStaysLoaded() {
        using Answer = int (*)();
        auto answer = reinterpret_cast<Answer>(rt::dllEntry("Fake.dll", "svrail_test_answer"));
        QVERIFY(answer);
        QCOMPARE(answer(), 42);
        // Kept loaded: the file can go once loaded, as a loaded DLL stays mapped.
        QVERIFY(QFile::remove(m_prefix->programDir() + "/Fake.dll"));
        // The file is gone by now, so the same address can come only from the library that is
        // already loaded.
        QCOMPARE(reinterpret_cast<void*>(answer), rt::dllEntry("Fake.dll", "svrail_test_answer"));
        rt::unloadLibrariesForTesting();
        // With the loaded libraries dropped, the name has to be found on disk again, and the file
        // was removed above. The pointer in answer must not be called from here on.
        QVERIFY_THROWS_EXCEPTION(rt::Error, rt::dllEntry("Fake.dll", "svrail_test_answer"));
    }

    void failuresToLoadRaiseTheRunTimesErrors_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("a library missing from the program folder is error 48 with its name")
            << "Missing.dll" << QByteArray("svrail_test_answer") << 48 << "Error in loading DLL Missing.dll";
        QTest::newRow("a file that is no library is error 48 with its name")
            << "Broken.dll" << QByteArray("svrail_test_answer") << 48 << "Error in loading DLL Broken.dll";
        QTest::newRow("an entry point the library lacks is error 453 with both names")
            << "Fake.dll" << QByteArray("ZpInit") << 453 << "Specified DLL function not found: ZpInit in Fake.dll";
    }
    void failuresToLoadRaiseTheRunTimesErrors() {
        QFETCH(QString, file);
        QFETCH(QByteArray, entry);
        QFETCH(int, number);
        QFETCH(QString, description);
        try {
            rt::dllEntry(file, entry.constData());
            // Reached only when dllEntry returns without throwing.
            QFAIL("expected an error");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), description);
            // QString() compares equal to any empty string, so this asks for no source text, null
            // or not.
            QCOMPARE(e.source(), QString());
        }
    }

    void aLibraryIsLookedUpInTheProgramFolderNotTheWorkingFolder() {
        QVERIFY(QDir::setCurrent(m_prefix->driveC()));
        // The copy gets a new name, so neither the program folder nor a library already loaded as
        // Fake.dll can satisfy the lookup. Only a search of the working folder would find it.
        QVERIFY(QFile::copy(m_prefix->programDir() + "/Fake.dll", m_prefix->driveC() + "/Other.dll"));
        QVERIFY_THROWS_EXCEPTION(rt::Error, rt::dllEntry("Other.dll", "svrail_test_answer"));
        QVERIFY(rt::dllEntry("Fake.dll", "svrail_test_answer"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(LibraryTest)
#include "tst_library.moc"
