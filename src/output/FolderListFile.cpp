#include "output/FolderListFile.h"

#include "core/OutsideFile.h"
#include "core/SafeFileWriter.h"
#include "core/TextFileEncoding.h"
#include "platform/Cp949.h"

#include <QDir>
#include <QFile>
#include <QList>

// Parsing works on the raw bytes: the delimiters (quote, comma, '%', CR, LF, NUL) all lie outside
// the trail-byte range of code page 949 and are never part of a UTF-8 sequence, so they never occur
// inside a character in either form of the file. Values are decoded only once they are cut out.

namespace output {

namespace {

const QByteArray kFileVersion = QByteArrayLiteral("@@FILE VERSION@@");
const QByteArray kTableDefStart = QByteArrayLiteral("@@TABLEDEF START@@");
const QByteArray kTableDefEnd = QByteArrayLiteral("@@TABLEDEF END@@");
const QByteArray kIndexDefStart = QByteArrayLiteral("@@INDEXDEF START@@");
const QByteArray kIndexDefEnd = QByteArrayLiteral("@@INDEXDEF END@@");
const QByteArray kFormatVersion = QByteArrayLiteral("251");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QString kListField = QStringLiteral("List");

// The field definition of `List` as the stream spells it: name=type,size,"label","mask",width,
// kind,"default".
const QByteArray kListDefinition = QByteArrayLiteral("List=String,30,\"List\",\"\",21,Data,\"\"");

// Type names a field definition may carry.
const char* const kFieldTypes[] = {
    "String",   "WideString", "FixedChar", "FixedWideChar", "Memo",     "WideMemo", "FmtMemo", "Integer",
    "SmallInt", "ShortInt",   "Word",      "Byte",          "LongWord", "LargeInt", "AutoInc", "Boolean",
    "Float",    "Single",     "Extended",  "Currency",      "BCD",      "FMTBcd",   "Date",    "Time",
    "DateTime", "TimeStamp",  "Blob",      "Graphic",       "Bytes",    "VarBytes", "GUID",
};

QByteArray quoted(const QByteArray& value) {
    QByteArray out;
    out.reserve(value.size() + 2);
    out.append('"');
    for (const char c : value) {
        if (c == '"') out.append('"');
        out.append(c);
    }
    out.append('"');
    return out;
}

QString escaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        case '%':
            out += QLatin1String("%%");
            break;
        case '\r':
            out += QLatin1String("%c");
            break;
        case '\n':
            out += QLatin1String("%n");
            break;
        case 0:
            out += QLatin1String("%0");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QByteArray unescaped(const QByteArray& value) {
    if (!value.contains('%')) return value;
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%' && i + 1 < value.size()) {
            const char next = value[i + 1];
            const char plain = next == '%'   ? '%'
                               : next == 'c' ? '\r'
                               : next == 'n' ? '\n'
                               : next == '0' ? '\0'
                                             : 1;
            if (plain != 1) {
                out.append(plain);
                ++i;
                continue;
            }
        }
        out.append(c); // an unknown escape stays as it is
    }
    return out;
}

struct Value {
    QByteArray bytes;
    bool quoted = false;
};

// A value that starts with a quote runs to the next single quote (a doubled one is a quote
// character; anything between the closing quote and the next comma is dropped); any other value
// runs to the next comma. The comma after the last value does not start another one.
QList<Value> splitValues(QByteArrayView line) {
    QList<Value> values;
    const qsizetype n = line.size();
    qsizetype pos = 0;
    while (pos < n) {
        Value v;
        if (line[pos] == '"') {
            v.quoted = true;
            ++pos;
            while (pos < n) {
                if (line[pos] == '"') {
                    if (pos + 1 < n && line[pos + 1] == '"') {
                        v.bytes.append('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                v.bytes.append(line[pos++]);
            }
            while (pos < n && line[pos] != ',')
                ++pos;
            if (pos < n) ++pos;
        } else {
            qsizetype comma = line.indexOf(',', pos);
            if (comma < 0) comma = n;
            v.bytes = line.sliced(pos, comma - pos).toByteArray();
            pos = comma + 1;
        }
        values.append(v);
    }
    return values;
}

// Any run of CR, LF and NUL ends a line, so empty lines never appear.
QList<QByteArrayView> splitLines(const QByteArray& bytes) {
    QList<QByteArrayView> lines;
    const auto isBreak = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        while (pos < n && isBreak(bytes[pos]))
            ++pos;
        const qsizetype start = pos;
        while (pos < n && !isBreak(bytes[pos]))
            ++pos;
        if (pos > start) lines.append(QByteArrayView(bytes).sliced(start, pos - start));
    }
    return lines;
}

bool isMarker(const QByteArray& value) {
    return value == kFileVersion || value == kTableDefStart || value == kTableDefEnd ||
           value == kIndexDefStart || value == kIndexDefEnd;
}

bool knownFieldType(const QString& type) {
    for (const char* known : kFieldTypes)
        if (type.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    return false;
}

struct Field {
    QString name;
    QString label; // display name, matched by the header
};

// Reads one definition line into `field`; returns an error text for an unknown type.
QString readFieldDefinition(QByteArrayView line, const QByteArray& definition, Field& field,
                            core::TextEncoding encoding) {
    const auto decode = [encoding](QByteArrayView bytes) { return core::textfile::decode(bytes, encoding); };
    const qsizetype eq = definition.indexOf('=');
    const QByteArray name = eq < 0 ? definition : definition.left(eq);
    const QList<Value> parts =
        eq < 0 ? QList<Value>{} : splitValues(QByteArrayView(definition).sliced(eq + 1));
    const QString type = parts.isEmpty() ? QString() : decode(parts.at(0).bytes);
    if (!knownFieldType(type))
        return QStringLiteral("알 수 없는 필드 형식(%1)이 들어 있습니다. (%2)").arg(type, decode(line));
    field.name = decode(name);
    field.label = parts.size() > 2 ? decode(parts.at(2).bytes) : field.name;
    return {};
}

} // namespace

QByteArray FolderListFile::format(const QStringList& names) {
    const core::TextEncoding encoding = core::textfile::encodingFor(names.join(QString()));
    QByteArray out = core::textfile::bom(encoding);
    out.reserve(200 + names.size() * 24);
    out.append(quoted(kFileVersion)).append(',').append(quoted(kFormatVersion)).append(kLineEnd);
    out.append(quoted(kTableDefStart)).append(kLineEnd);
    out.append(quoted(kListDefinition)).append(kLineEnd);
    out.append(quoted(kIndexDefStart)).append(kLineEnd);
    out.append(quoted(kIndexDefEnd)).append(kLineEnd);
    out.append(quoted(kTableDefEnd)).append(kLineEnd);
    out.append(quoted(kListField.toLatin1())).append(',').append(kLineEnd);
    for (const QString& name : names) {
        if (!name.isEmpty()) out.append(quoted(core::textfile::encode(escaped(name), encoding)));
        out.append(',').append(kLineEnd);
    }
    return out;
}

FolderListFile::ReadResult FolderListFile::parse(const QByteArray& file) {
    const core::TextEncoding encoding = core::textfile::detect(file);
    const QByteArray bytes = core::textfile::body(file).toByteArray();
    const auto decode = [encoding](QByteArrayView value) { return core::textfile::decode(value, encoding); };
    ReadResult result;
    QList<Field> fields{{kListField, kListField}};
    bool inTableDef = false;
    bool inIndexDef = false;
    bool headerRead = false;
    qsizetype listColumn = -1; // header column that holds `List`

    for (const QByteArrayView line : splitLines(bytes)) {
        const QList<Value> values = splitValues(line);
        if (headerRead) {
            // After the header every line is a row, whatever its first value says.
            QString name;
            if (listColumn >= 0 && listColumn < values.size())
                name = decode(unescaped(values.at(listColumn).bytes));
            result.names.append(name);
            continue;
        }
        const QByteArray first = values.isEmpty() ? QByteArray() : values.first().bytes;
        if (isMarker(first)) {
            if (first == kTableDefStart) {
                inTableDef = true;
                fields.clear();
            } else if (first == kTableDefEnd) {
                inTableDef = inIndexDef = false;
            } else if (first == kIndexDefStart) {
                inIndexDef = true;
            } else if (first == kIndexDefEnd) {
                inIndexDef = false;
            }
            continue;
        }
        if (inTableDef) {
            if (inIndexDef) continue;
            Field field;
            result.error = readFieldDefinition(line, first, field, encoding);
            if (!result.error.isEmpty()) return result;
            fields.append(field);
            continue;
        }
        // The header: its values name the fields by display name. Only `List` is kept.
        headerRead = true;
        for (qsizetype column = 0; column < values.size(); ++column) {
            const QString label = decode(values.at(column).bytes);
            for (const Field& field : fields) {
                if (field.label.compare(label, Qt::CaseInsensitive) == 0) {
                    if (field.name.compare(kListField, Qt::CaseInsensitive) == 0) listColumn = column;
                    break;
                }
            }
        }
    }

    bool hasList = false;
    for (const Field& field : fields)
        hasList = hasList || field.name.compare(kListField, Qt::CaseInsensitive) == 0;
    if (!hasList) {
        result.names.clear();
        result.error = QStringLiteral("'%1' 필드가 없습니다.").arg(kListField);
    }
    return result;
}

FolderListFile::ReadResult FolderListFile::read(const QString& path) {
    // A list of folder names; anything near this size is not one.
    constexpr qint64 SizeLimit = 16 * 1024 * 1024;
    const core::OutsideFile file = core::OutsideFile::read(path, SizeLimit);
    if (!file.ok()) {
        ReadResult result;
        result.error = file.missing() || file.status == core::OutsideFile::Status::Failed
                           ? QStringLiteral("파일을 열 수 없습니다.")
                           : QStringLiteral("파일을 열 수 없습니다. (%1)").arg(file.reason);
        return result;
    }
    return parse(file.bytes);
}

QString FolderListFile::write(const QString& path, const QStringList& names) {
    const core::SafeFileWriter::Result written = core::SafeFileWriter::write(path, format(names));
    if (written) return {};
    return written.error;
}

QString FolderListFile::clipName(const QString& name) {
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        const qsizetype width = name.at(end).isHighSurrogate() && end + 1 < name.size() ? 2 : 1;
        const QString character = name.mid(end, width);
        // A character code page 949 lacks takes its UTF-8 size, the form the file then holds.
        const qsizetype size = platform::cp949::canEncode(character) ? platform::cp949::byteLength(character)
                                                                     : character.toUtf8().size();
        if (bytes + size > kNameBytes) break;
        bytes += size;
        end += width;
    }
    return name.left(end);
}

} // namespace output
