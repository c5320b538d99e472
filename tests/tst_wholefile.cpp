// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsOrdinaryUser.h"
#include "ChartLines.h"
#include "FileBytes.h"
#include "FullDisk.h"

#include "platform/files/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Two large charts that the save loop below writes in turn.
QByteArray version(char letter) {
    return crlfLines(numbered(QString(boxLength - 3, QChar(letter))));
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveKeepsPermissions_data();
    void saveKeepsPermissions();
    void saveKilledMidwayKeepsAWholeFile();
    void fullDiskKeepsOldFile();
    void failedLastStepKeepsOldFile_data();
    void failedLastStepKeepsOldFile();

private:
    QTemporaryDir dir;
};

void TestWholeFile::initTestCase() {
    QVERIFY(dir.isValid());
    // Open to the ordinary user of the permission tests.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
}

// A file the user may write keeps its owner and permissions when written
// over, also in a folder where the user may make no new file (a shared
// folder): there it is written over in place.
void TestWholeFile::saveKeepsPermissions_data() {
    QTest::addColumn<bool>("lockedFolder");
    QTest::newRow("replaced from beside it") << false;
    QTest::newRow("written in place in a locked folder") << true;
}

void TestWholeFile::saveKeepsPermissions() {
    QFETCH(bool, lockedFolder);
    // The chart is given to another user, who then saves it.
    QVERIFY2(geteuid() == 0, "giving a file to another user needs root: run the test through "
                             "tests/services/own-root");
    QTemporaryDir folder(dir.filePath("shared-XXXXXX"));
    const QString path = folder.filePath("chart.vorrel");
    writeAll(path, crlfLines(numbered("Old")));
    QVERIFY(chown(qPrintable(path), 65534, 65534) == 0 && chmod(qPrintable(path), 0640) == 0);
    QVERIFY(chmod(qPrintable(folder.path()), lockedFolder ? 0555 : 0777) == 0);
    QString error;
    {
        AsOrdinaryUser user;
        QVERIFY(user.dropped);
        error = WholeFile::write(path, crlfLines(numbered("New")));
    }
    QCOMPARE(error, QString());
    QCOMPARE(readAll(path), crlfLines(numbered("New")));
    struct stat info {};
    QVERIFY(stat(qPrintable(path), &info) == 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(info.st_uid, uid_t(65534));
    QVERIFY(chmod(qPrintable(folder.path()), 0700) == 0);
}

// A process that saves over one file again and again is killed at moments
// spread over its writes: the file is always one whole chart or the other.
void TestWholeFile::saveKilledMidwayKeepsAWholeFile() {
    const QString path = dir.filePath("killed.vorrel");
    QCOMPARE(WholeFile::write(path, version('a')), QString());
    for (int round = 0; round < 12; ++round) {
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(), {"--save-loop", path});
        QVERIFY(saver.waitForStarted());
        QTest::qWait(30 + 7 * round);
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        const QByteArray bytes = readAll(path);
        QVERIFY2(bytes == version('a') || bytes == version('b'),
                 qPrintable(QStringLiteral("%1 bytes").arg(bytes.size())));
    }
}

// On a small file system that fills up, the failed save says so and the old
// chart stays as it was.
void TestWholeFile::fullDiskKeepsOldFile() {
    QVERIFY2(FullDisk::possible(), FullDisk::needs);
    FullDisk small("32k");
    QVERIFY(small.mounted);
    const QString path = small.filePath("full.vorrel");
    QCOMPARE(WholeFile::write(path, crlfLines(numbered("Old"))), QString());
    const QString error =
        WholeFile::write(path, crlfLines(QStringList(61, QString(boxLength, 'n'))));
    QVERIFY2(error.contains("No space left on device"), qPrintable(error));
    QCOMPARE(readAll(path), crlfLines(numbered("Old")));
}

// The last steps of a save fail on their own, as a disk may fail them: the
// sync that puts the bytes on the disk, linking the new file into the
// folder, renaming it onto the old one. strace makes the system call fail in
// a process that saves once; the save says why, and the folder holds the old
// chart alone.
void TestWholeFile::failedLastStepKeepsOldFile_data() {
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the sync fails") << "fsync,fdatasync"
                                    << "EIO"
                                    << "Input/output error";
    QTest::newRow("the new file is not linked in") << "linkat"
                                                   << "EXDEV"
                                                   << "Invalid cross-device link";
    QTest::newRow("the rename onto the old file fails") << "rename,renameat,renameat2"
                                                        << "EXDEV"
                                                        << "Invalid cross-device link";
}

void TestWholeFile::failedLastStepKeepsOldFile() {
    QFETCH(QString, calls);
    QFETCH(QString, error);
    QFETCH(QString, reason);
    QTemporaryDir folder(dir.filePath("failing-XXXXXX"));
    const QString path = folder.filePath("chart.vorrel");
    writeAll(path, version('a'));
    QProcess saver;
    // A process traced by strace cannot be checked for leaks in a sanitized
    // build (the leak check refuses to run under a tracer); what this one
    // saves is all that is checked here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    saver.setProcessEnvironment(environment);
    saver.start("strace", {"-f", "-o", "/dev/null", "-e", "trace=" + calls, "-e",
                           QStringLiteral("inject=%1:error=%2").arg(calls, error),
                           QCoreApplication::applicationFilePath(), "--save", path});
    QVERIFY2(saver.waitForFinished(20000), "strace did not run");
    QCOMPARE(saver.exitCode(), 0);
    const QString told = QString::fromLocal8Bit(saver.readAllStandardOutput());
    QVERIFY2(told.contains(reason), qPrintable(told));
    QCOMPARE(readAll(path), version('a'));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"chart.vorrel"});
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--save") == 0) {
        const QString error = WholeFile::write(QString::fromLocal8Bit(argv[2]), version('b'));
        std::fputs(qPrintable(error.isEmpty() ? QStringLiteral("saved") : error), stdout);
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--save-loop") == 0) {
        for (int i = 0;; ++i)
            WholeFile::write(QString::fromLocal8Bit(argv[2]), version(i % 2 ? 'a' : 'b'));
    }
    TestWholeFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wholefile.moc"
