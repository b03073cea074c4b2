/*
 * Parses a multipart/form-data body into a list of named parts. parseMultipart takes the boundary
 * from the Content-Type header, walks the body from delimiter to delimiter, reads each part's
 * Content-Disposition and Content-Type lines and keeps the bytes up to the next delimiter. Any
 * structural mismatch returns an empty list with ok left false. fieldValue then picks plain fields
 * out of the parsed list by name.
 */
#include "MultipartForm.h"

namespace {

// The match lowercases each piece, so the key must be passed in lowercase; one surrounding pair of
// quotes is removed, so boundary="abc" and boundary=abc both give abc.
QByteArray parameter(const QByteArray& header, const QByteArray& key) {
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (!piece.toLower().startsWith(key + '=')) continue;
        QByteArray value = piece.mid(key.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

QList<FormField> parseMultipart(const QByteArray& contentType, const QByteArray& body, bool* ok) {
    *ok = false;
    if (!contentType.toLower().startsWith("multipart/form-data")) return {};
    const QByteArray boundary = parameter(contentType, "boundary");
    if (boundary.isEmpty()) return {};
    const QByteArray delimiter = "--" + boundary;
    QList<FormField> fields;
    // Anything before the first delimiter is preamble and skipped.
    qsizetype at = body.indexOf(delimiter);
    if (at < 0) return {};
    while (true) {
        at += delimiter.size();
        // The delimiter followed by "--" closes the body; anything else must be a line break
        // starting a new part.
        if (body.mid(at, 2) == "--") break; // closing delimiter
        if (body.mid(at, 2) != "\r\n") return {};
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        // Every part needs a blank line ending its headers before the next delimiter; a body with
        // no closing delimiter fails here on its last part.
        if (headersEnd < 0 || next < 0 || headersEnd > next) return {};
        FormField field;
        // Lines are split on '\n' and trimmed, which also drops the '\r' of each CRLF.
        for (const QByteArray& line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                field.name = parameter(value, "name");
                field.fileName = parameter(value, "filename");
            } else if (name == "content-type") {
                field.contentType = value;
            }
        }
        // The data runs from just after the blank line to just before the CRLF that precedes the
        // next delimiter, so "\r\n\r\n010\r\n--xyz" gives the data "010".
        field.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        fields.append(field);
        // This leaves at on the next delimiter, whose size the loop adds at the top.
        at = next + 2;
    }
    *ok = true;
    return fields;
}

QByteArray fieldValue(const QList<FormField>& fields, const QByteArray& name) {
    for (const FormField& f : fields)
        if (f.name == name && f.fileName.isEmpty()) return f.data;
    return {};
}
