// Report templates: any bytes give a template or a message; a template that loads saves and loads
// again to the same template, and its first page paints (small) without hanging.
#include "FuzzSupport.h"
#include "output/report/ReportRenderer.h"

#include <QPainter>

using namespace output::report;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::guiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ParseResult read = parseTemplate(fuzz::bytesOf(data, size));
    if (!read.ok()) {
        FUZZ_CHECK(read.report == ReportTemplate{});
        return 0;
    }
    const QByteArray saved = serializeTemplate(read.report);
    const ParseResult again = parseTemplate(saved);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(serializeTemplate(again.report) == saved);

    ReportData sample;
    sample.variables.insert(QStringLiteral("PageName"), QStringLiteral("<b>쪽</b>"));
    const PreparedReport report(read.report, sample);
    const QImage page = report.pageImage(0, 8);
    FUZZ_CHECK(!page.isNull());
    return 0;
}
