// SPDX-License-Identifier: GPL-3.0-or-later
// The font configuration read on its own thread before the application is
// made, as the program starts: Qt then finds the fonts installed, and the
// chart's font draws real glyphs.
#include "platform/desktop/Fonts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// fontconfig reads the file that FONTCONFIG_FILE names. Here that is a pipe:
// opening it for reading waits until someone opens it for writing, so while
// the font thread waits there the test sees a reader at the pipe, and the
// main thread goes on. Had the main thread read the configuration itself,
// it would wait there instead; had no one read it, no reader would come.
class TestFonts : public QObject {
    Q_OBJECT
public:
    TestFonts(const QByteArray& configuration, std::thread& reading)
        : m_configuration(configuration), m_reading(reading) {}

private slots:
    void initTestCase();
    void installedFontsFound();
    void glyphsDrawn_data();
    void glyphsDrawn();

private:
    const QByteArray m_configuration;
    std::thread& m_reading;
};

// The system's own configuration, reached through the pipe.
static const QByteArray systemConfiguration =
    "<?xml version=\"1.0\"?>\n<fontconfig><include>/etc/fonts/fonts.conf</include></fontconfig>\n";

// The configuration is read on the font thread, before the application asks
// for any font: a reader holds the pipe open while the main thread is here.
void TestFonts::initTestCase() {
    int pipe = -1;
    const QDeadlineTimer deadline(5000);
    while ((pipe = ::open(m_configuration.constData(), O_WRONLY | O_NONBLOCK)) < 0 &&
           !deadline.hasExpired())
        QTest::qWait(10);
    if (pipe >= 0) {
        QCOMPARE(::write(pipe, systemConfiguration.constData(), systemConfiguration.size()),
                 systemConfiguration.size());
        ::close(pipe);
    } else {
        // Whoever reads the configuration later finds a plain file, not a
        // pipe it would wait at for ever.
        ::unlink(m_configuration.constData());
        QFile file(QFile::decodeName(m_configuration));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(systemConfiguration);
    }
    m_reading.join();
    QVERIFY2(pipe >= 0, "no thread read the font configuration");
}

// fonts-dejavu-core, which the set-up command installs.
void TestFonts::installedFontsFound() {
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family(),
             QStringLiteral("DejaVu Sans"));
}

// A narrow and a wide letter: a font's own glyphs differ in width, the
// boxes drawn where no font has the character do not.
void TestFonts::glyphsDrawn_data() {
    QTest::addColumn<QString>("narrow");
    QTest::addColumn<QString>("wide");
    QTest::newRow("Latin") << QStringLiteral("i") << QStringLiteral("W");
    QTest::newRow("digits and a blank") << QStringLiteral(" ") << QStringLiteral("8");
}

void TestFonts::glyphsDrawn() {
    QFETCH(QString, narrow);
    QFETCH(QString, wide);
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 12));
    QVERIFY(metrics.inFont(narrow.at(0)));
    QVERIFY(metrics.inFont(wide.at(0)));
    QCOMPARE_LT(metrics.horizontalAdvance(narrow), metrics.horizontalAdvance(wide));
}

int main(int argc, char* argv[]) {
    QTemporaryDir folder;
    const QByteArray configuration =
        QFile::encodeName(folder.filePath(QStringLiteral("fonts.conf")));
    if (!folder.isValid() || ::mkfifo(configuration.constData(), 0600) != 0)
        return 1;
    qputenv("FONTCONFIG_FILE", configuration);
    // As the program starts: the thread first, then the application. A
    // start that read the configuration itself would wait at the pipe for
    // ever: the alarm ends it.
    ::alarm(10);
    std::thread reading = Fonts::readConfiguration();
    ::alarm(0);
    QApplication app(argc, argv);
    TestFonts test(configuration, reading);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonts.moc"
