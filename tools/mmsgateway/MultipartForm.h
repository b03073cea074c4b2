#pragma once

#include <QByteArray>
#include <QList>

// A multipart/form-data body split into its parts.
struct FormField {
    QByteArray name;
    QByteArray fileName; // empty for plain fields
    QByteArray contentType;
    QByteArray data;
};

// Empty list when `contentType` names no boundary or the body does not follow it.
QList<FormField> parseMultipart(const QByteArray& contentType, const QByteArray& body, bool* ok);

// The first field called `name`; an empty array when there is none.
QByteArray fieldValue(const QList<FormField>& fields, const QByteArray& name);
