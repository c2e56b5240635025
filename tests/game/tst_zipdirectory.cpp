// The ZIP reader the tool uses on the game's packages, held against Python's zipfile: archives that
// Python writes are listed as Python lists them and their entries extracted as Python reads them;
// what the game's reader takes not (ZIP64, split archives, damaged directories) is refused, and a
// directory's declared size is never trusted for memory.
#include "fixtures/files.h"
#include "fixtures/peakmemory.h"
#include "fixtures/pythonzip.h"
#include "game/zipdirectory.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes the archive of `kind` to `path`, made with Python's zipfile and, for what it doesn't write,
// changed by hand.
const char* const kMaker = R"(
import io, struct, sys, zipfile
kind, path = sys.argv[1], sys.argv[2]
def archive(entries, comment=b''):
    b = io.BytesIO()
    with zipfile.ZipFile(b, 'w') as z:
        for name, data, method in entries:
            z.writestr(zipfile.ZipInfo(name), data, compress_type=method)
        z.comment = comment
    return b.getvalue()
D, S = zipfile.ZIP_DEFLATED, zipfile.ZIP_STORED
picture = bytes(range(256)) * 40
if kind == 'python':
    data = archive([('models/weapons2/railgun/railgun1.jpg', picture, S), ('scripts/a.cfg', b'seta a 1\n' * 50, D),
                    ('empty.txt', b'', D), ('folder/', b'', S)], b'a comment')
elif kind == 'stub':
    data = b'MZ' + b'\0' * 998 + archive([('a.txt', b'after a stub\n' * 20, D)])
elif kind == 'none':
    data = archive([])
elif kind == 'text':
    data = b'not a zip archive at all\n' * 10
elif kind == 'cut':
    data = archive([('a.txt', picture, D)])[:-10]
elif kind == 'damaged':
    data = bytearray(archive([('a.txt', picture, S), ('b.txt', b'b', S)]))
    data[data.rfind(b'PK\1\2')] = 0x51
    data = bytes(data)
elif kind == 'badcrc':
    data = bytearray(archive([('a.txt', picture, S)]))
    data[data.find(picture) + 100] ^= 0xFF
    data = bytes(data)
elif kind == 'twice':
    data = archive([('Models/A.jpg', b'first', S), ('models/a.JPG', b'second', S)])
elif kind == 'zip64':
    # zipfile writes the ZIP64 end records once an archive holds more entries than this.
    zipfile.ZIP_FILECOUNT_LIMIT = 0
    data = archive([('a.txt', picture, D)])
elif kind == 'split':
    # The end record says the archive spans disks (its disk and the directory's disk 1).
    data = bytearray(archive([('a.txt', picture, D)]))
    end = data.rfind(b'PK\5\6')
    data[end + 4:end + 8] = struct.pack('<HH', 1, 1)
    data = bytes(data)
elif kind == 'fewer':
    # The end record counts three entries where the directory holds two.
    data = bytearray(archive([('a.txt', b'a', S), ('b.txt', b'b', S)]))
    end = data.rfind(b'PK\5\6')
    data[end + 8:end + 12] = struct.pack('<HH', 3, 3)
    data = bytes(data)
open(path, 'wb').write(data)
)";


}  // namespace

class TestZipDirectory : public QObject {
    Q_OBJECT
private slots:
    void readsWhatPythonReadsAndRefusesTheRest_data();
    void readsWhatPythonReadsAndRefusesTheRest();
    void aDeclaredSizeIsABoundNotAnAmount();
    void theLaterOfTwoEntriesOfOneNameIsFound();
};

void TestZipDirectory::readsWhatPythonReadsAndRefusesTheRest_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable");  // by the game's reader
    QTest::addColumn<bool>("byPython");  // by Python's zipfile
    QTest::newRow("an archive with stored, deflated and empty entries, a folder and a comment")
        << "python" << true << true;
    QTest::newRow("an archive after a self-extractor's stub") << "stub" << true << true;
    QTest::newRow("an archive of no entries") << "none" << true << true;
    QTest::newRow("an entry whose bytes don't match its CRC is listed, never extracted") << "badcrc" << true << true;
    QTest::newRow("a text file is no archive") << "text" << false << false;
    QTest::newRow("an archive cut short lost its end record") << "cut" << false << false;
    QTest::newRow("a central record without its signature") << "damaged" << false << false;
    QTest::newRow("a directory holding fewer records than it counts") << "fewer" << false << true;
    QTest::newRow("a ZIP64 archive, which the game does not read") << "zip64" << false << true;
    QTest::newRow("an archive split over disks, which the game does not read") << "split" << false << true;
}

void TestZipDirectory::readsWhatPythonReadsAndRefusesTheRest() {
    QFETCH(QString, kind);
    QFETCH(bool, readable);
    QFETCH(bool, byPython);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.zip"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kMaker), kind, path});
    QVERIFY(python.waitForFinished(20000));
    QCOMPARE(python.exitCode(), 0);
    const auto seen = pythonzip::inventory(path);
    QCOMPARE(seen.has_value(), byPython);

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    const auto entries = ZipDirectory::read(fd);
    QCOMPARE(entries.ok(), readable);
    if (!readable) {
        ::close(fd);
        return;
    }
    QCOMPARE(qsizetype(entries->size()), seen->size());
    for (qsizetype i = 0; i < seen->size(); ++i) {
        const pythonzip::Item& p = seen->at(i);
        const ZipDirectory::Entry& e = (*entries)[size_t(i)];
        QCOMPARE(QString::fromStdString(e.name), p.name);
        QCOMPARE(qint64(e.size), p.size);
        QCOMPARE(e.crc, p.crc);
        const auto data = ZipDirectory::extract(fd, e, 1 << 20);
        if (!p.data) {
            QVERIFY2(!data, "bytes Python refuses are not given either");
        } else {
            QVERIFY2(data, qPrintable(p.name));
            QCOMPARE(QByteArray::fromStdString(*data), *p.data);
            QCOMPARE(ZipDirectory::crc32(0, data->data(), data->size()), e.crc);
        }
    }
    // An entry larger than the caller takes is not read.
    if (kind == QLatin1String("python")) QVERIFY(!ZipDirectory::extract(fd, (*entries)[0], 1000));
    uint64_t size = 0;
    const auto crc = ZipDirectory::crc32OfFile(fd, &size);
    QVERIFY(crc);
    QCOMPARE(qint64(size), QFileInfo(path).size());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    QCOMPARE(*crc, ZipDirectory::crc32(0, all.constData(), size_t(all.size())));
    ::close(fd);
}

void TestZipDirectory::aDeclaredSizeIsABoundNotAnAmount() {
    // 3 GiB claimed in a sparse file: refused at its first record, in the memory a few records take
    // (the test's own growth measured around the read, far below the claim).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("claims.pk3"));
    QVERIFY(files::writeClaimingZip(path, qint64(3) << 30));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    const long before = peakmemory::kib();
    QVERIFY(!ZipDirectory::read(fd).ok());
    QVERIFY2(peakmemory::kib() - before < 64 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(peakmemory::kib() - before)));
    ::close(fd);
}

void TestZipDirectory::theLaterOfTwoEntriesOfOneNameIsFound() {
    // As the game finds a file in a package: names compare without regard to case, the later record wins.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("twice.zip"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kMaker), QStringLiteral("twice"), path});
    QVERIFY(python.waitForFinished(20000));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    const auto entries = ZipDirectory::read(fd);
    QVERIFY(entries);
    const ZipDirectory::Entry* found = ZipDirectory::find(*entries, "MODELS/a.jpg");
    QVERIFY(found);
    const Result<std::string> bytes = ZipDirectory::extract(fd, *found, 100);
    QVERIFY2(bytes, qPrintable(bytes.why()));
    QCOMPARE(QByteArray::fromStdString(*bytes), QByteArray("second"));
    QVERIFY(!ZipDirectory::find(*entries, "models/b.jpg"));
    ::close(fd);
}

QTEST_GUILESS_MAIN(TestZipDirectory)
#include "tst_zipdirectory.moc"
