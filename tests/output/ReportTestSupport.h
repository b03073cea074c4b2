#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a command-line tool to its end; returns its standard output, or a null array when it could
// not run or failed.
inline QByteArray runTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    QByteArray out = process.readAllStandardOutput();
    if (out.isNull()) out = QByteArray("");
    return out;
}

// Renders page `page` (1-based) of a PDF file at `dpi` with pdftoppm; null when it failed.
inline QImage renderPdfPage(const QString& pdf, int page, int dpi) {
    const QString prefix = pdf + QStringLiteral(".page");
    const QStringList args{QStringLiteral("-r"),
                           QString::number(dpi),
                           QStringLiteral("-f"),
                           QString::number(page),
                           QStringLiteral("-l"),
                           QString::number(page),
                           QStringLiteral("-png"),
                           QStringLiteral("-singlefile"),
                           pdf,
                           prefix};
    if (runTool(QStringLiteral("pdftoppm"), args).isNull()) return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

inline int pdfPageCount(const QString& pdf) {
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}));
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

inline QString pdfText(const QString& pdf) {
    return QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// Colours differ by at most `tolerance` in every channel.
inline bool near(QRgb a, QRgb b, int tolerance = 40) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
