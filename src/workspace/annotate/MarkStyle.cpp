#include "workspace/annotate/MarkStyle.h"

#include "core/IniFile.h"

namespace workspace::annotate {

namespace {

const QString kSection = QStringLiteral("Annotate");

int readNumber(const core::IniFile& ini, const QString& key, int fallback, int low, int high) {
    bool ok = false;
    const int value = ini.ReadString(kSection, key, QString()).trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

} // namespace

MarkStyle MarkStyle::read(const QString& iniPath) {
    MarkStyle style;
    if (iniPath.isEmpty()) return style;
    const core::IniFile ini(iniPath);
    const QColor colour =
        QColor::fromString(ini.ReadString(kSection, QStringLiteral("Color"), QString()).trimmed());
    if (colour.isValid()) style.colour = QColor(colour.rgb());
    style.width = readNumber(ini, QStringLiteral("Width"), style.width, 1, 60);
    style.opacity = readNumber(ini, QStringLiteral("Opacity"), style.opacity, 10, 100);
    style.fontSize = readNumber(ini, QStringLiteral("FontSize"), style.fontSize, 8, 200);
    style.filled = readNumber(ini, QStringLiteral("Filled"), 0, 0, 1) == 1;
    style.textBox = readNumber(ini, QStringLiteral("TextBox"), 0, 0, 2);
    style.outline = readNumber(ini, QStringLiteral("Outline"), 0, 0, 1) == 1;
    style.bold = readNumber(ini, QStringLiteral("Bold"), 0, 0, 1) == 1;
    style.fontFamily = ini.ReadString(kSection, QStringLiteral("FontFamily"), QString()).trimmed().left(100);
    style.dashed = readNumber(ini, QStringLiteral("Dashed"), 0, 0, 1) == 1;
    style.doubleHead = readNumber(ini, QStringLiteral("DoubleHead"), 0, 0, 1) == 1;
    return style;
}

bool MarkStyle::write(const QString& iniPath) const {
    if (iniPath.isEmpty()) return false;
    core::IniFile ini(iniPath);
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return ini.WriteString(kSection, QStringLiteral("Color"), colour.name()) &&
           ini.WriteString(kSection, QStringLiteral("TextBox"), QString::number(textBox)) &&
           ini.WriteString(kSection, QStringLiteral("Outline"), flag(outline)) &&
           ini.WriteString(kSection, QStringLiteral("Bold"), flag(bold)) &&
           ini.WriteString(kSection, QStringLiteral("FontFamily"), fontFamily) &&
           ini.WriteString(kSection, QStringLiteral("Dashed"), flag(dashed)) &&
           ini.WriteString(kSection, QStringLiteral("DoubleHead"), flag(doubleHead)) &&
           ini.WriteString(kSection, QStringLiteral("Width"), QString::number(width)) &&
           ini.WriteString(kSection, QStringLiteral("Opacity"), QString::number(opacity)) &&
           ini.WriteString(kSection, QStringLiteral("FontSize"), QString::number(fontSize)) &&
           ini.WriteString(kSection, QStringLiteral("Filled"),
                           filled ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace workspace::annotate
