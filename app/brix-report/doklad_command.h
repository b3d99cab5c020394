#pragma once
// `brix-report doklad ROOT RODINA N --text OUT [--variant V] [--pdf F] [--codepage CP]`: a
// document printed as its print command prints it (doklady/tisk_dokladu.h), into a text file of
// the character printer and the documents the other outputs name. The family names are those of
// `brix-db doklad`. Prints the run's result code and page count as JSON; a document, a family
// or a template that does not exist is refused in Czech with exit 1.

#include <QStringList>

namespace brix::report {

int runDokladCommand(const QStringList& args);

} // namespace brix::report
