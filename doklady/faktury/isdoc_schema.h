#pragma once
// The check of an electronic invoice against the ISDOC 6.0.2 schema, by libxml2. The schema's
// two files are resources of this library; they are parsed once per process.
//
// Promises:
// - A document is valid only when it is well-formed XML and the schema finds nothing; the
//   first problem is reported with its line ("řádek 12: ...").
// - No network access and no external entities: the document is read as it is.

#include <QByteArray>
#include <QString>

namespace brix::faktura {

// Empty when `xml` is a valid ISDOC invoice, else the first error with its line.
QString ChybaSchematuIsdoc(const QByteArray& xml);

} // namespace brix::faktura
