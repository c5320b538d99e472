// Fuzzes the chart file reader: any bytes, read as a chart file from disk and
// decoded whole, give at most 61 lines, an error exactly when there are fewer,
// and lines that save and read back unchanged.
#include "FuzzInput.h"
#include "app/ChartFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = writeInputFile("chart.vorrel", bytes);

    const ChartFile::Loaded loaded = ChartFile::load(path);
    if (loaded.lines.size() > ChartFile::lineCount ||
        loaded.error.isEmpty() != (loaded.lines.size() == ChartFile::lineCount))
        abort();

    QStringList lines = ChartFile::decode(bytes);
    if (lines.size() > ChartFile::lineCount)
        abort();
    while (lines.size() < ChartFile::lineCount)
        lines << QString();
    if (ChartFile::decode(ChartFile::encode(lines)) != lines)
        abort();
    return 0;
}
