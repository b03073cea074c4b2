// pixora-mmsgateway: the MMS gateway for tests and demonstrations. Prints "listening on PORT" once
// it accepts connections.
#include "MmsGateway.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// The gateway is started from the command line; --help and unknown options are handled by
// parser.process, which exits the program before any option is read.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("MMS gateway for tests (127.0.0.1 only)"));
    parser.addHelpOption();
    // The default port is 13113; 0 asks for any free port, which the "listening on" line then
    // reports.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("13113"));
    const QCommandLineOption account(QStringLiteral("account"),
                                     QStringLiteral("An account USER:PASSWORD (repeatable)."),
                                     QStringLiteral("user:password"));
    const QCommandLineOption refuse(QStringLiteral("refuse"), QStringLiteral("Refuse this receiver number."),
                                    QStringLiteral("number"));
    const QCommandLineOption error(QStringLiteral("error"),
                                   QStringLiteral("Answer 500 for this receiver number."),
                                   QStringLiteral("number"));
    const QCommandLineOption slow(QStringLiteral("slow"),
                                  QStringLiteral("Answer late for this receiver number."),
                                  QStringLiteral("number"));
    const QCommandLineOption undeliverable(QStringLiteral("undeliverable"),
                                           QStringLiteral("Report this receiver number as not delivered."),
                                           QStringLiteral("number"));
    const QCommandLineOption slowMs(QStringLiteral("slow-ms"), QStringLiteral("Delay of a slow answer."),
                                    QStringLiteral("ms"), QStringLiteral("5000"));
    const QCommandLineOption reportMs(QStringLiteral("report-ms"),
                                      QStringLiteral("Delay of a delivery report."), QStringLiteral("ms"),
                                      QStringLiteral("200"));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"),
                                     QStringLiteral("Serve https with this PEM certificate."),
                                     QStringLiteral("file"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"),
                                    QStringLiteral("The certificate's PEM private key."),
                                    QStringLiteral("file"));
    const QCommandLineOption maxBody(QStringLiteral("max-body"),
                                     QStringLiteral("Largest request body taken, in bytes."),
                                     QStringLiteral("bytes"), QStringLiteral("20971520"));
    parser.addOptions(
        {port, account, refuse, error, slow, undeliverable, slowMs, reportMs, tlsCert, tlsKey, maxBody});
    parser.process(app);

    MmsGateway::Options options;
    // Each account is split at its first colon, so a password may itself contain colons; an entry
    // without a colon or with an empty user name is silently skipped, and a repeated user keeps
    // the last password given.
    for (const QString& a : parser.values(account)) {
        const qsizetype colon = a.indexOf(QLatin1Char(':'));
        if (colon > 0) options.accounts.insert(a.left(colon), a.mid(colon + 1));
    }
    // Repeatable options become sets, so giving the same number twice has no further effect.
    const auto set = [&parser](const QCommandLineOption& o) {
        const QStringList v = parser.values(o);
        return QSet<QString>(v.begin(), v.end());
    };
    options.refusedNumbers = set(refuse);
    options.failingNumbers = set(error);
    options.slowNumbers = set(slow);
    options.undeliverableNumbers = set(undeliverable);
    // A non-numeric delay reads as 0, which answers slow numbers and sends reports without
    // waiting.
    options.slowMs = parser.value(slowMs).toInt();
    options.reportDelayMs = parser.value(reportMs).toInt();
    // A missing or non-numeric limit reads as 0 and is raised to 1 byte, so the limit is never
    // zero or negative.
    options.maxBodyBytes = qMax<qint64>(1, parser.value(maxBody).toLongLong());

    MmsGateway gateway(options);
    // TLS is set up only when --tls-cert is given, and before listen, which is where the setting
    // is read; a missing --tls-key gives an empty file name, which fails to open and ends the
    // program with status 1.
    if (parser.isSet(tlsCert)) {
        QString why;
        if (!gateway.useTls(parser.value(tlsCert), parser.value(tlsKey), &why)) {
            QTextStream(stderr) << why << Qt::endl;
            return 1;
        }
    }
    // The port is truncated to 16 bits, so a value above 65535 wraps instead of being refused.
    const quint16 bound = gateway.listen(quint16(parser.value(port).toUInt()));
    QTextStream out(stdout);
    if (bound == 0) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(port) << Qt::endl;
        return 1;
    }
    // This line is printed only once the server is listening, so a script can wait for it before
    // sending requests.
    out << "listening on " << bound << Qt::endl;
    return app.exec();
}
