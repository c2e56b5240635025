// The file services and the file system object over DOS paths, with the run time's error numbers.
#include "fixtures/prefixfixture.h"
#include "platform/system/files.h"
#include "platform/runtime/runtime.h"
#include "platform/system/scripting.h"

#include <sys/stat.h>
#include <QtTest>
#include <memory>

// Drives the run time's file calls against a DOS drive kept as a host folder, and checks the
// outcome on the host side. Qt Test calls init() before each test function and data row, so each
// run starts from a newly built tree and may delete or change files without affecting the next.
// Tests hand DOS paths to the rt calls, then use host paths from c() with files::read and exists()
// to see what is really on disk. Expected failures arrive as rt::Error, whose number and
// description are compared in the catch blocks.
class FilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrefixFixture> m_prefix;

    QString c(const QString& rest) const { return m_prefix->driveC() + "/" + rest; }
    static bool exists(const QString& hostPath) { return QFileInfo::exists(hostPath); }
    // Gives a file one of the two kinds of read-only that the services must respect: "mark" sets
    // DOS attribute bit 0x1, and any other word clears the write bits in the Unix mode. False
    // means the setup itself failed, so callers wrap it in QVERIFY.
    static bool makeReadOnly(const QString& hostPath, const QString& how) {
        if (how == "mark") return PrefixFixture::setDosAttributes(hostPath, 0x1);
        return ::chmod(QFile::encodeName(hostPath).constData(), 0444) == 0;
    }

private slots:
    void init() {
        m_prefix = std::make_unique<PrefixFixture>();
        QVERIFY(m_prefix->isValid());
        // A skins folder with every kind of entry a directory search must sort out.
        QVERIFY(files::write(c("Skins/b.jpg"), "bb"));
        QVERIFY(files::write(c("Skins/A.JPG"), "a"));
        QVERIFY(files::write(c("Skins/c.jpeg"), "ccc"));
        QVERIFY(files::write(c("Skins/notes.txt"), "notes"));
        QVERIFY(files::write(c("Skins/.hidden.jpg"), "h"));
        QVERIFY(files::write(c("Skins/marked.jpg"), "m"));
        // 0x2 is the DOS hidden bit. The name has no leading dot, so only the attribute can keep
        // this file out of a search.
        QVERIFY(PrefixFixture::setDosAttributes(c("Skins/marked.jpg"), 0x2));
        QVERIFY(files::write(c("Skins/sys.jpg"), "s"));
        QVERIFY(PrefixFixture::setDosAttributes(c("Skins/sys.jpg"), 0x4));
        QVERIFY(files::write(c("Skins/ro.jpg"), "r"));
        // 0x21 is read-only (0x1) plus archive (0x20). Neither bit hides a file, so ro.jpg must
        // still turn up in searches, and GetAttr must report both bits.
        QVERIFY(PrefixFixture::setDosAttributes(c("Skins/ro.jpg"), 0x21));
        // A folder whose name matches *.jpg, so a search that checks names alone would wrongly
        // return it. It also serves as the folder target in the FileCopy errors.
        QVERIFY(QDir().mkpath(c("Skins/folder.jpg")));
        QVERIFY(files::write(c("target.jpg"), "old target"));
    }
    void cleanup() { m_prefix.reset(); }

    // An empty expected list stands for "nothing found": findFiles must then return no names, and
    // Dir an empty string, without raising an error even for a missing folder or drive.
    void findFiles_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ordinary files match without regard to case, sorted without regard to case")
            << "C:\\skins\\*.jpg" << QStringList{"A.JPG", "b.jpg", "ro.jpg"};
        QTest::newRow("star dot star lists every ordinary file")
            << "C:\\Skins\\*.*" << QStringList{"A.JPG", "b.jpg", "c.jpeg", "notes.txt", "ro.jpg"};
        QTest::newRow("a literal name finds the file in any case")
            << "C:\\SKINS\\NOTES.TXT" << QStringList{"notes.txt"};
        QTest::newRow("a file hidden by its dot counts as missing") << "C:\\Skins\\.hidden.jpg" << QStringList{};
        QTest::newRow("a file hidden by its mark counts as missing") << "C:\\Skins\\marked.jpg" << QStringList{};
        QTest::newRow("a system file counts as missing") << "C:\\Skins\\sys.jpg" << QStringList{};
        QTest::newRow("a folder counts as missing") << "C:\\Skins\\folder.jpg" << QStringList{};
        QTest::newRow("a missing folder gives no names") << "C:\\nothing\\*.*" << QStringList{};
        QTest::newRow("a missing drive gives no names") << "Q:\\*.*" << QStringList{};
        // Matches against the drive's root, because the test makes that the working folder. Only
        // target.jpg lies there; the other .jpg entries are one level down in Skins, so this row
        // also shows that the search doesn't descend.
        QTest::newRow("a pattern with no folder searches the working folder") << "*.jpg" << QStringList{"target.jpg"};
        QTest::newRow("forward slashes work too") << "C:/skins/b.*" << QStringList{"b.jpg"};
    }
    void findFiles() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_prefix->driveC()));
        const QStringList found = rt::findFiles(pattern);
        const QString first = rt::Dir(pattern);
        // The working folder belongs to the whole process, so it is put back before the
        // comparisons. A failing QCOMPARE returns at once and would otherwise leave later rows in
        // the wrong folder.
        QDir::setCurrent(old);
        QCOMPARE(found, expected);
        // Dir must give the first name of the same sorted list. value(0) yields an empty string
        // when the list is empty, where indexing would be out of range.
        QCOMPARE(first, expected.value(0));
    }

    // The same cause gives different numbers by service: a drive with no link is 53 for FileLen
    // but 76 for MkDir. For FileCopy a bad source is 53, while a bad target is 76, 75 or 70
    // depending on whether its folder is missing, it is a folder, or it is read-only.
    void fileServiceErrors_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("other");  // FileCopy's target
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("FileLen of a missing file is file not found") << "FileLen"
                                                                     << "C:\\missing.jpg"
                                                                     << "" << 53 << "File not found";
        QTest::newRow("FileLen of a folder is file not found") << "FileLen"
                                                               << "C:\\Skins"
                                                               << "" << 53 << "File not found";
        QTest::newRow("FileLen on a drive with no link is file not found") << "FileLen"
                                                                           << "Q:\\a.jpg"
                                                                           << "" << 53 << "File not found";
        QTest::newRow("GetAttr of a missing path is file not found") << "GetAttr"
                                                                     << "C:\\missing"
                                                                     << "" << 53 << "File not found";
        QTest::newRow("MkDir of an existing folder is a path/file access error")
            << "MkDir"
            << "C:\\Skins"
            << "" << 75 << "Path/File access error";
        QTest::newRow("MkDir of an existing folder in another case is a path/file access error")
            << "MkDir"
            << "C:\\SKINS"
            << "" << 75 << "Path/File access error";
        QTest::newRow("MkDir over an existing file is a path/file access error")
            << "MkDir"
            << "C:\\target.jpg"
            << "" << 75 << "Path/File access error";
        // Init makes no models folder, so the parent is absent. MkDir must make one level only and
        // not fill in the missing parents.
        QTest::newRow("MkDir under a missing parent is path not found") << "MkDir"
                                                                        << "C:\\models\\weapons2"
                                                                        << "" << 76 << "Path not found";
        QTest::newRow("MkDir on a drive with no link is path not found") << "MkDir"
                                                                         << "Q:\\models"
                                                                         << "" << 76 << "Path not found";
        QTest::newRow("FileCopy from a missing source is file not found") << "FileCopy"
                                                                          << "C:\\Skins\\none.jpg"
                                                                          << "C:\\copy.jpg" << 53 << "File not found";
        QTest::newRow("FileCopy from a folder is file not found") << "FileCopy"
                                                                  << "C:\\Skins"
                                                                  << "C:\\copy.jpg" << 53 << "File not found";
        // The source exists here, so the error can only come from the target's missing folder.
        QTest::newRow("FileCopy into a missing folder is path not found")
            << "FileCopy"
            << "C:\\Skins\\b.jpg"
            << "C:\\models\\railgun1.jpg" << 76 << "Path not found";
        QTest::newRow("FileCopy onto a folder is a path/file access error")
            << "FileCopy"
            << "C:\\Skins\\b.jpg"
            << "C:\\Skins\\folder.jpg" << 75 << "Path/File access error";
        QTest::newRow("FileCopy onto a target marked read-only is permission denied")
            << "FileCopy"
            << "C:\\Skins\\b.jpg"
            << "C:\\Skins\\ro.jpg" << 70 << "Permission denied";
    }
    void fileServiceErrors() {
        QFETCH(QString, service);
        QFETCH(QString, path);
        QFETCH(QString, other);
        QFETCH(int, number);
        QFETCH(QString, description);
        try {
            if (service == "FileLen")
                rt::FileLen(path);
            else if (service == "GetAttr")
                rt::GetAttr(path);
            else if (service == "MkDir")
                rt::MkDir(path);
            else if (service == "FileCopy")
                rt::FileCopy(path, other);
            // Reached when the service returns normally, or when a row names a service that the
            // chain above doesn't know. The failure is not an rt::Error, so the catch below can't
            // take it for the expected one.
            QFAIL("expected an error");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), description);
        }
    }

    void fileLenAndGetAttrReadThroughDosPaths() {
        QCOMPARE(rt::FileLen("C:\\SKINS\\Notes.txt"), qint64(5));
        QVERIFY(files::write(c("empty.dat"), {}));
        QCOMPARE(rt::FileLen("C:\\empty.dat"), qint64(0));
        // The attributes must match exactly, not just contain these bits: 1 | 32 = 33, the 0x21
        // that init stored.
        QCOMPARE(rt::GetAttr("c:\\skins\\ro.jpg"), int(rt::vbReadOnly | rt::vbArchive));
        QCOMPARE(rt::GetAttr("C:\\Skins"), int(rt::vbDirectory));
        // The program folder is a host path that the program joins with a backslash.
        const QString joined = m_prefix->driveC() + "\\Skins\\notes.txt";
        // The joined path has no drive letter and mixes both separators, such as
        // /host/root\Skins\notes.txt. FileLen and Dir must both accept that form.
        QCOMPARE(rt::FileLen(joined), qint64(5));
        QCOMPARE(rt::Dir(joined), QString("notes.txt"));
    }

    // Each call names its parents in another case than the one on disk. The second must find
    // models through MODELS and add Weapons2 inside it, and the third must find Weapons2 through
    // weapons2. On a case-sensitive host the final check fails if any step made a second folder
    // instead.
    void mkDirMakesFoldersInTheCaseGiven() {
        rt::MkDir("C:\\models");
        rt::MkDir("C:\\MODELS\\Weapons2");
        rt::MkDir("C:\\models\\weapons2\\railgun");
        QVERIFY(QFileInfo(c("models/Weapons2/railgun")).isDir());
    }

    void fileCopyReplacesTheTargetAndLeavesNothingBeside_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("hostTarget");
        QTest::newRow("a new file") << "C:\\railgun1.jpg"
                                    << "railgun1.jpg";
        QTest::newRow("an existing file, named in another case") << "C:\\TARGET.JPG"
                                                                 << "target.jpg";
        // The empty target is a signal to the test body to take the refusal branch; it is never
        // passed to FileCopy.
        QTest::newRow("an existing file with no owner write bit is not replaced") << ""
                                                                                  << "";
    }
    void fileCopyReplacesTheTargetAndLeavesNothingBeside() {
        QFETCH(QString, target);
        QFETCH(QString, hostTarget);
        // On Unix, renaming a new file over an old one needs write permission on the folder, not
        // on the old file. A replacement done that way succeeds on a 0444 target unless the mode
        // is checked first.
        if (target.isEmpty()) {
            // Read-only by its mode: refused, and the old content stays whole.
            QVERIFY(makeReadOnly(c("target.jpg"), "mode"));
            QVERIFY_THROWS_EXCEPTION(rt::Error, rt::FileCopy("C:\\Skins\\c.jpeg", "C:\\target.jpg"));
            QCOMPARE(files::read(c("target.jpg")), QByteArray("old target"));
        } else {
            rt::FileCopy("C:\\skins\\C.JPEG", target);
            QCOMPARE(files::read(c(hostTarget)), QByteArray("ccc"));
        }
        // Lists the drive's root with hidden entries, since a temporary file left there under a
        // dot name would otherwise go unseen. Init's own dot file lies in Skins and doesn't
        // disturb this.
        const QStringList left =
            QDir(m_prefix->driveC()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : left) QVERIFY2(!name.startsWith('.'), qPrintable("left behind: " + name));
    }

    // The copy replaces the file a link points to, beside that file, and the file keeps its mode.
    void fileCopyOntoALinkReplacesTheFileItPointsTo() {
        QVERIFY(files::write(c("real/railgun1.jpg"), "old"));
        // 0640 differs from the usual 0644 of a new file, so a copy that forgets to carry the mode
        // over shows up below.
        QVERIFY(::chmod(QFile::encodeName(c("real/railgun1.jpg")).constData(), 0640) == 0);
        // The link's target is relative, so it resolves from the folder holding the link, not from
        // the working folder.
        QVERIFY(QFile::link("real/railgun1.jpg", c("railgun1.jpg")));
        rt::FileCopy("C:\\Skins\\c.jpeg", "C:\\railgun1.jpg");
        // Replacing the link's own name would leave a plain file here and the old content in real.
        QVERIFY(QFileInfo(c("railgun1.jpg")).isSymLink());
        QCOMPARE(files::read(c("real/railgun1.jpg")), QByteArray("ccc"));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(c("real/railgun1.jpg")).constData(), &st) == 0);
        // The mask drops the file type bits that st_mode also holds and keeps the permission bits.
        QCOMPARE(int(st.st_mode & 07777), 0640);
        QCOMPARE(QDir(c("real")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"railgun1.jpg"});
    }

    // The two paths differ as text but name one file. Opening the target for writing before the
    // source is read would empty it, so notes must survive whole.
    void aFileCopiedOntoItselfKeepsItsContent() {
        rt::FileCopy("C:\\Skins\\notes.txt", "C:\\SKINS\\NOTES.TXT");
        QCOMPARE(files::read(c("Skins/notes.txt")), QByteArray("notes"));
    }

    void createObject_data() {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<bool>("made");
        QTest::newRow("the file system object is made by its name") << "Scripting.FileSystemObject" << true;
        QTest::newRow("the name compares without regard to case") << "scripting.filesystemobject" << true;
        QTest::newRow("an unknown name can't be made") << "Scripting.Dictionary" << false;
        QTest::newRow("an empty name can't be made") << "" << false;
    }
    void createObject() {
        QFETCH(QString, progId);
        QFETCH(bool, made);
        try {
            auto object = rt::CreateObject(progId);
            // CreateObject returned, so the row must be one that expects an object; the catch
            // block makes the opposite check.
            QVERIFY(made);
            QVERIFY(dynamic_cast<rt::FileSystemObject*>(object.get()));
        } catch (const rt::Error& e) {
            QVERIFY(!made);
            QCOMPARE(e.number(), 429);
            QCOMPARE(e.description(), QString("ActiveX component can't create object"));
        }
    }

    void deleteFolderByNameRemovesTheTree() {
        QVERIFY(files::write(c("models/weapons2/railgun/railgun1.jpg"), "j"));
        QVERIFY(files::write(c("models/weapons2/railgun/.hidden"), "h"));
        QVERIFY(QDir().mkpath(c("models/empty")));
        auto fso = rt::CreateObject("Scripting.FileSystemObject");
        // Both the member name and the folder are given in another case than their own. The call
        // yields an invalid QVariant, as DeleteFolder has no result.
        QCOMPARE(fso->CallByName("deletefolder", {QString("C:\\Models")}), QVariant());
        QVERIFY(!exists(c("models")));
        // Guards against a delete that climbs too far: the drive's root must outlive its
        // subfolder.
        QVERIFY(exists(m_prefix->driveC()));
    }

    void deleteFolderStopsAtAReadOnlyFile_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only by the DOS mark") << "mark";
        // Unix lets a file be deleted whatever its own mode, as long as its folder is writable.
        // The refusal therefore has to come from a check of the write bit, not from the failed
        // system call.
        QTest::newRow("read-only by a missing owner write bit") << "mode";
    }
    // Three files show the order of work: a.txt goes first, b.txt is refused, and c.txt is never
    // reached. This relies on entries being deleted in name order, and on nothing being restored
    // after the error.
    void deleteFolderStopsAtAReadOnlyFile() {
        QFETCH(QString, how);
        QVERIFY(files::write(c("models/a.txt"), "a"));
        QVERIFY(files::write(c("models/b.txt"), "b"));
        QVERIFY(files::write(c("models/c.txt"), "c"));
        QVERIFY(makeReadOnly(c("models/b.txt"), how));
        rt::FileSystemObject fso;
        try {
            fso.CallByName("DeleteFolder", {QString("C:\\models")});
            QFAIL("expected permission denied");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), 70);
            QCOMPARE(e.description(), QString("Permission denied"));
        }
        // What went before the read-only file stays deleted, the rest stays.
        QVERIFY(!exists(c("models/a.txt")));
        QVERIFY(exists(c("models/b.txt")));
        QVERIFY(exists(c("models/c.txt")));

        // With true as the second argument the read-only file no longer stops the delete, so the
        // same call finishes the half-emptied tree.
        fso.DeleteFolder("C:\\models", true);
        QVERIFY(!exists(c("models")));
    }

    void deleteFolderRemovesLinksWithoutFollowingThem() {
        QVERIFY(files::write(c("outside/keep.txt"), "k"));
        // The read-only mark makes a followed link visible: a delete that judged to-file by its
        // target would raise error 70 here, as no force argument is given.
        QVERIFY(makeReadOnly(c("outside/keep.txt"), "mark"));
        QVERIFY(QDir().mkpath(c("models")));
        QVERIFY(QFile::link(c("outside"), c("models/to-folder")));
        QVERIFY(QFile::link(c("outside/keep.txt"), c("models/to-file")));
        rt::FileSystemObject().DeleteFolder("C:\\models");
        QVERIFY(!exists(c("models")));
        QCOMPARE(files::read(c("outside/keep.txt")), QByteArray("k"));
    }

    void deleteFolderErrors_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("number");
        QTest::newRow("a missing folder is path not found") << "DeleteFolder"
                                                            << "C:\\models" << 76;
        QTest::newRow("a file is not a folder") << "DeleteFolder"
                                                << "C:\\target.jpg" << 76;
        QTest::newRow("a drive with no link is path not found") << "DeleteFolder"
                                                                << "Q:\\models" << 76;
        // 438 must come from the member name alone, since C:\Skins is a real folder.
        QTest::newRow("an unknown member is not supported") << "CopyFolder"
                                                            << "C:\\Skins" << 438;
    }
    void deleteFolderErrors() {
        QFETCH(QString, member);
        QFETCH(QString, folder);
        QFETCH(int, number);
        try {
            rt::FileSystemObject().CallByName(member, {folder});
            QFAIL("expected an error");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), rt::errorDescription(number));
        }
        // No failed call may touch other files. This matters most for the CopyFolder row, whose
        // argument is the folder holding b.jpg.
        QVERIFY(exists(c("Skins/b.jpg")));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
