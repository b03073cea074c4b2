#include "core/IniFile.h"

#include "core/OutsideFile.h"
#include "core/SafeFileWriter.h"
#include "core/TextFileEncoding.h"
#include "platform/Cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

// The file is handled as bytes. Every character this parser looks at ('[', ']', '=', ';', quotes,
// blanks, CR, LF) lies outside the trail-byte range of code page 949 and is never part of a UTF-8
// sequence, so a Korean character can never be mistaken for structure in either form of the file;
// names are decoded only to compare them.

namespace core {

namespace {

const QByteArray kNewLine = QByteArrayLiteral("\r\n");

struct Line {
    enum Kind { Other, Section, Entry };
    Kind kind = Other;
    qsizetype begin = 0; // first byte of the line
    qsizetype end = 0;   // end of the content, before the line ending
    qsizetype next = 0;  // first byte after the line ending
    QByteArray name;     // section or key name, trimmed
    QByteArray value;    // entry value, untrimmed
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArray trimmedBytes(QByteArrayView bytes) {
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && isBlank(bytes[from]))
        ++from;
    while (to > from && isBlank(bytes[to - 1]))
        --to;
    return bytes.sliced(from, to - from).toByteArray();
}

Line classify(const QByteArray& data, qsizetype begin, qsizetype end, qsizetype next) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.next = next;
    const QByteArray content = trimmedBytes(QByteArrayView(data).sliced(begin, end - begin));
    if (content.startsWith('[')) {
        const qsizetype close = content.indexOf(']');
        if (close > 0) {
            line.kind = Line::Section;
            line.name = trimmedBytes(QByteArrayView(content).sliced(1, close - 1));
        }
        return line;
    }
    if (content.startsWith(';')) return line;
    const qsizetype eq = content.indexOf('=');
    if (eq > 0) {
        line.kind = Line::Entry;
        line.name = trimmedBytes(QByteArrayView(content).first(eq));
        line.value = content.mid(eq + 1);
    }
    return line;
}

// Splits at CR LF, LF or a lone CR; the last line may have no ending.
QList<Line> parse(const QByteArray& data) {
    QList<Line> lines;
    qsizetype pos = 0;
    const qsizetype size = data.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < size && data[next] == '\r') ++next;
        if (next < size && data[next] == '\n' && (next == end || data[next - 1] == '\r')) ++next;
        lines.append(classify(data, pos, end, next));
        pos = next;
    }
    return lines;
}

bool sameName(const QByteArray& onDisk, const QString& wanted, TextEncoding encoding) {
    return textfile::decode(onDisk, encoding).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Where a section and a key sit in the file. Only the first section of a name counts.
struct Location {
    qsizetype section = -1;   // index of the section line
    qsizetype lastEntry = -1; // index of the section's last entry line
    qsizetype entry = -1;     // index of the key's line
};

Location locate(const QList<Line>& lines, const QString& section, const QString& key, TextEncoding encoding) {
    Location at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        if (line.kind == Line::Section) {
            if (at.section >= 0) break;
            if (sameName(line.name, section, encoding)) at.section = i;
        } else if (line.kind == Line::Entry && at.section >= 0) {
            at.lastEntry = i;
            if (at.entry < 0 && sameName(line.name, key, encoding)) at.entry = i;
        }
    }
    return at;
}

QString profileValue(const QByteArray& raw, TextEncoding encoding) {
    QByteArray value = trimmedBytes(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return textfile::decode(value, encoding);
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// Settings files are small; anything past this is not one.
constexpr qint64 kMaxIniBytes = 8 * 1024 * 1024;

// Reads the whole file; a missing file is an empty one. False when it exists but cannot be read (also
// when it is no regular file or too large).
bool readAll(const QString& path, QByteArray& data) {
    OutsideFile file = OutsideFile::read(path, kMaxIniBytes);
    data = std::move(file.bytes);
    return file.ok() || file.missing();
}

} // namespace

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    QByteArray bytes;
    if (!readAll(path_, bytes)) return defaultValue;

    const TextEncoding encoding = textfile::detect(bytes);
    const QByteArray data = textfile::body(bytes).toByteArray();
    const QList<Line> lines = parse(data);
    const Location at = locate(lines, section.trimmed(), key.trimmed(), encoding);
    if (at.entry < 0) return defaultValue;
    return profileValue(lines.at(at.entry).value, encoding);
}

namespace {

struct Contents {
    TextEncoding encoding = TextEncoding::Cp949;
    QByteArray data;
    QList<Line> lines;
};

Contents contentsOf(const QString& path) {
    QByteArray bytes;
    if (!readAll(path, bytes)) return {};
    Contents contents;
    contents.encoding = textfile::detect(bytes);
    contents.data = textfile::body(bytes).toByteArray();
    contents.lines = parse(contents.data);
    return contents;
}

void addOnce(QStringList& names, const QString& name) {
    if (!names.contains(name, Qt::CaseInsensitive)) names << name;
}

} // namespace

QStringList IniFile::ReadSections() const {
    const Contents contents = contentsOf(path_);
    QStringList names;
    for (const Line& line : contents.lines)
        if (line.kind == Line::Section) addOnce(names, textfile::decode(line.name, contents.encoding));
    return names;
}

QStringList IniFile::ReadSection(const QString& section) const {
    const Contents contents = contentsOf(path_);
    QStringList keys;
    bool inside = false;
    for (const Line& line : contents.lines) {
        if (line.kind == Line::Section) {
            if (inside) break;
            inside = sameName(line.name, section.trimmed(), contents.encoding);
        } else if (inside && line.kind == Line::Entry) {
            addOnce(keys, textfile::decode(line.name, contents.encoding));
        }
    }
    return keys;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // A name or value that would break the line structure would plant other keys in the file.
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value) || sectionName.contains(QLatin1Char(']')) || keyName.contains(QLatin1Char('=')) ||
        keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('[')))
        return false;

    QByteArray onDisk;
    if (!readAll(path_, onDisk)) return false;
    TextEncoding encoding = textfile::detect(onDisk);
    // A file already in UTF-8 without the mark (written by a UTF-8 editor) stays in that form.
    const bool plainUtf8 = encoding == TextEncoding::Utf8 && !textfile::hasBom(onDisk);
    QByteArray data = textfile::body(onDisk).toByteArray();
    // A name or value code page 949 cannot hold turns the whole file into UTF-8.
    if (encoding == TextEncoding::Cp949 &&
        textfile::encodingFor(sectionName + keyName + value) == TextEncoding::Utf8) {
        data = platform::cp949::decode(data).toUtf8();
        encoding = TextEncoding::Utf8;
    }

    const QList<Line> lines = parse(data);
    const Location at = locate(lines, sectionName, keyName, encoding);
    const QByteArray encodedValue = textfile::encode(value, encoding);

    QByteArray out;
    out.reserve(data.size() + encodedValue.size() + 64);
    if (at.entry >= 0) {
        // Replace the entry line; its key spelling and line ending stay.
        const Line& line = lines.at(at.entry);
        out.append(QByteArrayView(data).first(line.begin));
        out.append(line.name).append('=').append(encodedValue);
        out.append(QByteArrayView(data).sliced(line.end));
    } else {
        const QByteArray entry = textfile::encode(keyName, encoding) + '=' + encodedValue;
        if (at.section >= 0) {
            // Append to the section, after its last entry (or its header).
            const Line& after = lines.at(at.lastEntry >= 0 ? at.lastEntry : at.section);
            out.append(QByteArrayView(data).first(after.next));
            if (after.next == after.end) out.append(kNewLine);
            out.append(entry).append(kNewLine);
            out.append(QByteArrayView(data).sliced(after.next));
        } else {
            out = data;
            if (!out.isEmpty()) {
                if (!out.endsWith('\n') && !out.endsWith('\r')) out.append(kNewLine);
                if (!lines.isEmpty() && lines.last().begin != lines.last().end)
                    out.append(kNewLine); // a blank line before the new section
            }
            out.append('[').append(textfile::encode(sectionName, encoding)).append(']').append(kNewLine);
            out.append(entry).append(kNewLine);
        }
    }

    if (plainUtf8) return SafeFileWriter::write(path_, out).ok;
    if (encoding == TextEncoding::Utf8) {
        // Back to code page 949 once every text of the file fits it again.
        const QString text = QString::fromUtf8(out);
        if (textfile::encodingFor(text) == TextEncoding::Cp949 && text.toUtf8() == out) {
            out = platform::cp949::encode(text);
            encoding = TextEncoding::Cp949;
        }
    }
    return SafeFileWriter::write(path_, textfile::bom(encoding) + out).ok;
}

} // namespace core
