/*
 * Keeps the annotation style and the recent-colour list in an INI file, section by section. `read`
 * starts from a default `MarkStyle` and replaces each field only with a value that parses and lies
 * in range. `stored` tells whether a section has a style by looking for its Color key alone.
 * `write` saves every field, and the recent colours are kept as one comma-separated list in the
 * "Annotate" section. An empty INI path turns each function into a no-op that returns the default,
 * an empty list or false.
 */
#include "workspace/annotate/MarkStyle.h"

#include "core/IniFile.h"

namespace workspace::annotate {

namespace {

const QString kSection = QStringLiteral("Annotate");

// Values outside [low, high] are not clamped; they give the fallback. For example, Width=90 with
// range 1 to 60 leaves the default width, and text such as "abc" does the same.
int readNumber(const core::IniFile& ini, const QString& section, const QString& key, int fallback, int low,
               int high) {
    bool ok = false;
    const int value = ini.ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

} // namespace

MarkStyle MarkStyle::read(const QString& iniPath, const QString& section) {
    MarkStyle style;
    if (iniPath.isEmpty()) return style;
    const core::IniFile ini(iniPath);
    const QColor colour =
        QColor::fromString(ini.ReadString(section, QStringLiteral("Color"), QString()).trimmed());
    // Rebuilding the colour from `rgb()` drops any alpha in the stored name, so transparency comes
    // only from Opacity.
    if (colour.isValid()) style.colour = QColor(colour.rgb());
    style.width = readNumber(ini, section, QStringLiteral("Width"), style.width, 1, 60);
    style.opacity = readNumber(ini, section, QStringLiteral("Opacity"), style.opacity, 10, 100);
    style.fontSize = readNumber(ini, section, QStringLiteral("FontSize"), style.fontSize, 8, 200);
    // Flags fall back to 0, so a missing or odd value reads as off rather than as the default
    // style's setting.
    style.filled = readNumber(ini, section, QStringLiteral("Filled"), 0, 0, 1) == 1;
    style.textBox = readNumber(ini, section, QStringLiteral("TextBox"), 0, 0, 2);
    style.outline = readNumber(ini, section, QStringLiteral("Outline"), 0, 0, 1) == 1;
    style.bold = readNumber(ini, section, QStringLiteral("Bold"), 0, 0, 1) == 1;
    style.fontFamily = ini.ReadString(section, QStringLiteral("FontFamily"), QString()).trimmed().left(100);
    style.dashed = readNumber(ini, section, QStringLiteral("Dashed"), 0, 0, 1) == 1;
    style.doubleHead = readNumber(ini, section, QStringLiteral("DoubleHead"), 0, 0, 1) == 1;
    return style;
}

bool MarkStyle::stored(const QString& iniPath, const QString& section) {
    if (iniPath.isEmpty()) return false;
    return !core::IniFile(iniPath).ReadString(section, QStringLiteral("Color"), QString()).isEmpty();
}

QList<QColor> readRecentColours(const QString& iniPath) {
    QList<QColor> colours;
    if (iniPath.isEmpty()) return colours;
    const QString list = core::IniFile(iniPath).ReadString(kSection, QStringLiteral("Recent"), QString());
    // Unreadable names and duplicates are skipped, and the list stops at kRecentColours entries,
    // so a hand-edited file cannot grow the palette.
    for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QColor c = QColor::fromString(name.trimmed());
        if (c.isValid() && !colours.contains(c) && colours.size() < kRecentColours) colours.append(c);
    }
    return colours;
}

void writeRecentColours(const QString& iniPath, const QList<QColor>& colours) {
    if (iniPath.isEmpty()) return;
    QStringList names;
    for (const QColor& c : colours.mid(0, kRecentColours))
        names << c.name();
    core::IniFile(iniPath).WriteString(kSection, QStringLiteral("Recent"), names.join(QLatin1Char(',')));
}

bool MarkStyle::write(const QString& iniPath, const QString& section) const {
    if (iniPath.isEmpty()) return false;
    core::IniFile ini(iniPath);
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The writes are chained with &&, so the first failed write stops the rest and later keys keep
    // their earlier values. Color is written first, which is the key `stored` looks for.
    return ini.WriteString(section, QStringLiteral("Color"), colour.name()) &&
           ini.WriteString(section, QStringLiteral("TextBox"), QString::number(textBox)) &&
           ini.WriteString(section, QStringLiteral("Outline"), flag(outline)) &&
           ini.WriteString(section, QStringLiteral("Bold"), flag(bold)) &&
           ini.WriteString(section, QStringLiteral("FontFamily"), fontFamily) &&
           ini.WriteString(section, QStringLiteral("Dashed"), flag(dashed)) &&
           ini.WriteString(section, QStringLiteral("DoubleHead"), flag(doubleHead)) &&
           ini.WriteString(section, QStringLiteral("Width"), QString::number(width)) &&
           ini.WriteString(section, QStringLiteral("Opacity"), QString::number(opacity)) &&
           ini.WriteString(section, QStringLiteral("FontSize"), QString::number(fontSize)) &&
           ini.WriteString(section, QStringLiteral("Filled"),
                           filled ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace workspace::annotate
