#pragma once
// `brix-db vyhodnoceni ROOT DRUH [--od D --do D] [--sklad W] [--obor N] [--vs] [--filtr EXPR]
// [--dni N] [--koeficient K] (--csv OUT | --text OUT [--codepage 1250|852|kamenicky|ascii])`: one
// evaluation of the product register without the user interface. The work table is built as
// the program builds it (catalogue/vyhodnoceni/vyhodnoceni.h) over the products the filter
// leaves, and written as CSV, or its template printed as text. DRUH is the evaluation's name
// ("obratka", "vyhodnoceni-zasob", ...; "obrat-zakazniku-vs" and "obrat-zakazniku-objcis" the
// turnover's variants).

#include <QStringList>
#include <QTextStream>

namespace brix::admin {

// `args` are the words after "vyhodnoceni". Returns 0 when written, 1 when the evaluation or its
// print failed, 2 on wrong arguments.
int runVyhodnoceniCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace brix::admin
